// Mode 000 stops no one who runs as root, and test machines often do: a check of what a player may not
// read runs in a child that has given up root for the unprivileged user nobody, so that the system itself
// refuses, as it would the player.
#pragma once

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

inline constexpr uid_t kNobody = 65534;

// What check returned, run as nobody when this process is root (as itself otherwise); nothing when the
// child could not give up root.
inline std::optional<bool> RunUnprivileged(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
    return std::nullopt;
  return WEXITSTATUS(status) == 0;
}
#endif
