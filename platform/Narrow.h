#pragma once
// Wide-to-narrow conversion of Japanese text: full-width ASCII letters,
// digits and symbols and the ideographic space become ASCII; full-width
// katakana and Japanese punctuation become half-width katakana, a voiced
// katakana splitting into its base and the separate mark (ガ → ｶﾞ). Kanji,
// hiragana and anything else stay as they are.

#include <QString>
#include <QStringView>

namespace platform::Narrow {

QString ToNarrow(QStringView text);

} // namespace platform::Narrow
