#pragma once
// The programs ask for their fonts by the names they were laid out with
// ("ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"). Where the machine has no font
// of that name, the IPA fonts stand in, else Noto CJK: the fixed-pitch ones
// for the fixed-pitch names, so that columns of text still line up.

namespace platform {

// Registers the stand-ins; calling it again changes nothing.
void RegisterFontSubstitutes();

} // namespace platform
