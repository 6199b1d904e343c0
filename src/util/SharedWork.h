// Independent pieces of work shared out over the processor's cores: each thread takes the next piece
// until none is left, the calling thread among them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

// Calls work(i) once for every i in [0, count), on up to as many threads as there are cores (at most
// `maxThreads`), and returns when every call has returned. work must be safe to call on several threads
// at once for different i.
template <typename Work>
void ForEachOnCores(size_t count, Work&& work, unsigned maxThreads = 4) {
  const size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()),
                                           std::max(1u, maxThreads), count});
  std::atomic<size_t> next{0};
  const auto take = [&] {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(take);
  take();
  for (std::thread& helper : helpers) helper.join();
}

// work() started on a thread of its own, its answer taken with get(); when no thread can be had, it runs
// at the first get() instead (and not at all when nobody asks).
template <typename Work>
std::future<std::invoke_result_t<Work&>> RunAside(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(work));
  }
}
