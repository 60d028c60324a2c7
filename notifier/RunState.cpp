/*
 * Reads and writes stored settings through the settings table, whose row for a setting gives its
 * place, type, range and default. Numbers pass through SettingValue, which replaces unusable text
 * with the default; single writes go through WriteSettings, so one check covers read-only runs.
 */
#include "RunState.h"

#include "NumText.h"
#include "RuntimeError.h"

namespace notifier {

double SettingValue(const RunState &st, Setting s)
{
    const SettingRow &row = RowOf(s);
    Q_ASSERT(row.field != Field::Text);
    const QString text = SettingText(st, s, QString());
    if (!platform::NumText::IsNumeric(text))
        return row.defaultValue;
    try {
        const double v = row.field == Field::Number16 ? platform::NumText::Int16(text) : platform::NumText::Val(text);
        // A sound rule stored as 7 fits 16 bits but lies outside 0 to 3, so it falls through to
        // the default 0.
        if (v >= row.least && v <= row.most)
            return v;
    } catch (const platform::RuntimeError &) {
        // beyond 16 bits
    }
    return row.defaultValue;
}

int16_t SettingNumber(const RunState &st, Setting s)
{
    Q_ASSERT(RowOf(s).field == Field::Number16);
    return static_cast<int16_t>(SettingValue(st, s));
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
        // The entries go out in one call under one application name, so a row of another
        // application would be stored in the wrong place.
        Q_ASSERT(row.application == kNotifierApp);
        entries.append({row.section, row.key, value});
    }
    st.Store.Write(kApp, entries);
}

} // namespace notifier
