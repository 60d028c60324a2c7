#pragma once
// The programs ask for their fonts by the names they were laid out with
// ("ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"). Where the machine has no font
// of that name, the IPA fonts stand in, else Noto CJK: the fixed-pitch ones
// for the fixed-pitch names, so that columns of text still line up.

#include <thread>

namespace platform {

// Registers the stand-ins; calling it again changes nothing.
void RegisterFontSubstitutes();

// Reads the machine's font configuration (fontconfig's files and the caches
// of the fonts it lists) on a thread of its own, which ends when it is read.
// Started before the toolkit, the reading overlaps the toolkit's own start,
// which reads no font; the first text a window measures finds it read
// instead of reading it then. Join the thread before the first window.
std::jthread ReadFontConfiguration();

} // namespace platform
