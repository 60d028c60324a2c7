#include "Form2.h"

#include "Fonts.h"
#include "Module3.h"
#include "RuntimeError.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace editor {

namespace F2 {

using platform::ElementAt;

namespace {

// The number in decimal, right-aligned in width characters: blanks in front,
// and only its last characters when it is longer.
QString rightAligned(int64_t n, int width)
{
    return (QString(width, QLatin1Char(' ')) + QString::number(n)).right(width);
}

} // namespace

void zz2(Module2::Services &sv, const RecordStore &s, QStringList &List1)
{
    Module3::trapped(sv.reporter, QStringLiteral("F2_zz2"), QString(), [&] {
        List1.clear();
        List1.append(QStringLiteral("     　　 HSU"));
        for (int slot = 0; slot < HistSlots; ++slot) {
            QString line = QLatin1String(slot == s.HistPos ? "* " : "  ") + rightAligned(slot, 2)
                           + QLatin1Char(' ') + (QStringLiteral("　　") + s.HistLabel[slot]).right(2)
                           + rightAligned(s.HistCount[slot], 4);
            for (int32_t p = 0; p < s.HistCount[slot]; ++p)
                line += rightAligned(ElementAt(s.HistMap[slot], p), 4);
            List1.append(line);
        }
    });
}

void zz3(Module2::Services &sv, const RecordStore &s, QStringList &List1)
{
    Module3::trapped(sv.reporter, QStringLiteral("F2_zz3"), QString(), [&] {
        List1.clear();
        for (int32_t i = 0; i <= s.RecCount; ++i)
            List1.append(QLatin1String(i < s.ListCount ? "*" : " ") + rightAligned(i, 6)
                         + rightAligned(ElementAt(s.ListMap[0], i), 6) + rightAligned(ElementAt(s.ListMap[1], i), 6));
    });
}

} // namespace F2

namespace {

// The window's first size, wide enough for a history of a few records.
constexpr double kFirstWidth = 7200;
constexpr double kFirstHeight = 4800;

} // namespace

Form2::Form2(Module2::Services &sv, const RecordStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window), sv(sv), store(store)
{
    platform::RegisterFontSubstitutes();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("※開発者用　動作確認"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    List1->move(0, 0);

    const QString captions[3] = {QStringLiteral("戻る・進む"), QStringLiteral("表示用"), QString()};
    const double lefts[3] = {120, 1560, 2640};
    const double widths[3] = {1215, 855, 855};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(ControlName("Command1", i));
        Command1[i]->setGeometry(twips(lefts[i]), 0, twips(widths[i]), twips(375));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    resize(twips(kFirstWidth), twips(kFirstHeight));
    Form_Load();
}

int Form2::twips(double n) const
{
    return editor::twips(*this, n);
}

void Form2::Form_Load()
{
    Module3::trapped(sv.reporter, QStringLiteral("F2_Form_Load"), QString(), [&] { place.Load(sv, *this); });
}

void Form2::Form_Unload()
{
    Module3::trapped(sv.reporter, QStringLiteral("F2_Form_Unload"), QString(), [&] { place.Store(sv, *this); });
}

void Form2::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void Form2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form2::Form_Resize()
{
    // Measured on the whole window, title bar and border included. A window
    // made smaller than the buttons and margins need leaves the list without
    // room rather than failing, and a tall title bar does not push the
    // buttons out of sight.
    const QRect outer = frameGeometry();
    List1->resize(std::max(0, outer.width() - twips(100)),
                  std::max(0, outer.height() - Command1[0]->height() - twips(500)));
    const int top = std::min(outer.height() - twips(800), height() - Command1[0]->height());
    for (QPushButton *b : Command1)
        b->move(b->x(), top);
}

void Form2::Command1_Click(int index)
{
    QStringList lines;
    switch (index) {
    case 0: F2::zz2(sv, store, lines); break;
    case 1: F2::zz3(sv, store, lines); break;
    default: return;
    }
    shown = index;
    List1->clear();
    List1->addItems(lines);
}

void Form2::Refresh()
{
    if (shown >= 0)
        Command1_Click(shown);
}

} // namespace editor
