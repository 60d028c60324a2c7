#include "RunState.h"

#include "NumText.h"
#include "RuntimeError.h"

namespace notifier {

int16_t SettingNumber(const RunState &st, Setting s)
{
    const SettingRow &row = RowOf(s);
    const QString text = SettingText(st, s, QString::number(row.defaultValue));
    if (!platform::NumText::IsNumeric(text))
        return row.defaultValue;
    try {
        return platform::NumText::Int16(text);
    } catch (const platform::RuntimeError &) {
        return row.defaultValue;
    }
}

QString SettingText(const RunState &st, Setting s, const QString &fallback)
{
    const SettingRow &row = RowOf(s);
    return st.Store.Read(row.application, row.section, row.key, fallback);
}

void WriteSetting(const RunState &st, Setting s, const QString &value)
{
    WriteSettings(st, {{s, value}});
}

void WriteSettings(const RunState &st, const std::vector<std::pair<Setting, QString>> &values)
{
    if (st.ReadOnly)
        return;
    QList<platform::SettingValue> entries;
    for (const auto &[s, value] : values) {
        const SettingRow &row = RowOf(s);
        Q_ASSERT(row.application == kNotifierApp);
        entries.append({row.section, row.key, value});
    }
    st.Store.Write(kApp, entries);
}

} // namespace notifier
