#include "RunState.h"

#include "NumText.h"
#include "RuntimeError.h"

namespace notifier {

int16_t SettingNumber(const RunState &st, const QString &section, const QString &key,
                      int16_t defaultValue)
{
    const QString text = st.Store.Read(kApp, section, key, QString::number(defaultValue));
    if (!platform::NumText::IsNumeric(text))
        return defaultValue;
    try {
        return platform::NumText::Int16(text);
    } catch (const platform::RuntimeError &) {
        return defaultValue;
    }
}

} // namespace notifier
