#pragma once
// A window's layout table as test data: each control's name, the name of its
// parent, its place in twips and its caption; and the check that the control
// of the current row is there.

#include "Twips.h"

#include <QRect>
#include <QTest>
#include <QVariant>
#include <QWidget>

inline void placeColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("place"); // twips: left, top, width, height
    QTest::addColumn<QString>("caption");
}

inline void placeRow(const char *name, const char *parent, QRect place, const char *caption)
{
    QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(parent) << place
                        << QString::fromUtf8(caption);
}

// The control of the current row: in its parent, at its place in the
// window's pixels, showing its caption (a frame's title, or its text) when
// the table gives one.
inline void checkPlace(const QWidget &window)
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    const QWidget *c = window.findChild<QWidget *>(name);
    QVERIFY(c);
    QCOMPARE(c->parentWidget()->objectName(), parentName);
    const auto px = [&](int n) { return editor::twips(*c, n); };
    QCOMPARE(c->geometry(), QRect(px(place.x()), px(place.y()), px(place.width()), px(place.height())));
    const QVariant shown = c->property("text").isValid() ? c->property("text") : c->property("title");
    if (!caption.isEmpty())
        QCOMPARE(shown.toString(), caption);
}
