#pragma once
#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <QtTest>

// The shown widget of that name under `root` (a closed dialog's may linger until it is deleted).
template<typename T = QAbstractButton>
T *shownChild(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>(name)) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

// Clicks the shown button of that name; fails the test when there is none.
inline void clickShown(QWidget *root, const QString &name)
{
    QAbstractButton *button = shownChild(root, name);
    QVERIFY2(button, qPrintable(name + QStringLiteral(" is not shown")));
    QTest::mouseClick(button, Qt::LeftButton);
}
