#include "WindowRules.h"

#include "Screens.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace notifier {

namespace {

const QString kEditorName = QStringLiteral("「ルカモ」「ヨミカネ」用入力");
// Narrower than this, the list is not laid out to the window's width and
// its font is not sized to it.
constexpr double kMinWidth = 1650;

} // namespace

QString ResultSoundFile(int16_t soundChoice, int p, int e)
{
    static const QString person = QStringLiteral("ヨミカネ.wav");
    static const QString event = QStringLiteral("ヨミカネ予定.wav");
    if (p + e == 0)
        return QStringLiteral("ヨミカネ無し.wav");
    switch (soundChoice) {
    case 1: // 誕生優先
        return p < 2 && p < e ? event : person;
    case 2: // 予定優先
        return e < 2 && e < p ? person : event;
    case 3: // 予定重視
        return e == 0 ? person : event;
    default: // 誕生重視
        return p == 0 ? event : person;
    }
}

double ListHeightFor(int n, double fontPoints)
{
    const double h = n >= 30 ? 8000 : std::nearbyint(n * fontPoints * 24 + 240);
    return std::clamp(h, 960.0, 7800.0);
}

QString EditorProgram(const RunState &st)
{
    return SettingText(st, Setting::EditorFolder, st.ProgramDir + QDir::separator()) + kEditorName;
}

QString EditorArgument(const RunState &st, const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() != 3)
        return QStringLiteral(",");
    return st.AppDir + QDir::separator() + parts[1] + QLatin1Char(',') + parts[2];
}

Placement StartPlacement(const Placement &stored, int16_t instanceNo, const QList<QRectF> &screens)
{
    // A place kept from a screen that is gone, or a width the list cannot
    // be read in, would open a window the user cannot reach or use.
    auto reachable = [&](const Placement &p) {
        return p.Width >= kMinWidth && platform::TitleBarOnScreen(p.Left, p.Top, p.Width, screens);
    };
    if (reachable(stored))
        return stored;
    const Placement first{static_cast<double>(RowOf(Setting::Top).defaultValue),
                          static_cast<double>(RowOf(Setting::Left).defaultValue),
                          static_cast<double>(RowOf(Setting::Width).defaultValue)};
    const double offset = 500.0 * instanceNo;
    const Placement moved{first.Top + offset, first.Left + offset, first.Width};
    // The count of open windows grows by one with every start that never
    // closed; moved that far, the window would be off every screen.
    return reachable(moved) ? moved : first;
}

} // namespace notifier
