#pragma once
#include "core/preferences.h"
#include "platform/bluetooth_fake_printer.h"
#include "printing/bluetooth_print_service.h"
#include "support/screen_fixture.h"
#include <QLabel>
#include <QtTest>

// A bonded device as the channel reports it.
inline BluetoothDevice bondedDevice(const char *name, const char *address, int type = 6)
{
    BluetoothDevice device;
    if (name)
        device.name = QString::fromUtf8(name);
    device.address = QString::fromLatin1(address);
    device.type = type;
    return device;
}

// A scripted channel installed in the print service, no pause after connecting, and a window
// with a navigator and an overlay host for pickers and notifications.
struct BluetoothFixture : ScreenFixture
{
    std::shared_ptr<FakeBluetoothPrinterChannel> bluetooth;

    void setUp()
    {
        resetAllForTests();
        bluetooth = std::make_shared<FakeBluetoothPrinterChannel>();
        BluetoothPrintService::setChannel(bluetooth);
        BluetoothPrintService::setConnectPause(std::chrono::milliseconds(0));
        openWindow(QSize(1100, 760));
        showWindow();
    }

    void tearDown()
    {
        closeWindow();
        BluetoothPrintService::setChannel(nullptr);
        BluetoothPrintService::setConnectPause(BluetoothPrintService::kConnectPause);
        bluetooth.reset();
    }

    // The titles (and details) of the notifications on screen, oldest first.
    QStringList notices() const
    {
        QStringList out;
        for (QWidget *card : host->notifications()) {
            QString text = card->findChild<QLabel *>(QStringLiteral("notificationTitle"))->text();
            if (auto *detail = card->findChild<QLabel *>(QStringLiteral("notificationDetail")))
                text += QStringLiteral(" | ") + detail->text();
            out.append(text);
        }
        return out;
    }

    // The colour the icon of the n-th notification is drawn in.
    QColor noticeIconColor(int n) const
    {
        const QList<QWidget *> cards = host->notifications();
        if (n >= cards.size())
            return {};
        for (QLabel *label : cards[n]->findChildren<QLabel *>()) {
            const QImage image = label->pixmap().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() == 255)
                        return c;
                }
            }
        }
        return {};
    }
};
