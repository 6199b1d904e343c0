// Placeholder until the window program lands: says what the tool will do.
#include <cstdio>

int main() {
  std::puts(
      "Velmora font tool\n"
      "Redraws the game's Chinese font F_FONTJ.vlm in a face of your choice, at 20, 24 and 64 pixels.\n"
      "The window and the command-line builder are on their way; this build carries the file and\n"
      "dictionary core only.");
  return 0;
}
