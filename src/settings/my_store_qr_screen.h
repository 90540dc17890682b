#pragma once
#include "ui/navigation/screen.h"
#include <QString>

class CardGridView;
class CustomCachedNetworkImage;
class LinkedQrGrid;
class LinkedQrListModel;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class StoreQrModel;
struct ScanOptions;

// "Store QR Assets": the store's sticker, saved as a PNG file on request, and the pre-printed QR
// codes linked to the store, each with the check of where it is linked. REGISTER links another code
// by camera or typed UUID. Above 800 wide the sticker and the list stand side by side, the list in
// two columns; pulling the page down loads both again.
class MyStoreQrScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kSideBySideAbove = 800;

    MyStoreQrScreen(QString storeId, QString storeName, QWidget *parent = nullptr);

    StoreQrModel *model() const { return m_model; }
    QString storeName() const { return m_storeName; }
    bool isSideBySide() const { return m_sideBySide; }
    // The linked codes' cards; a card's "Verify" is its control 1.
    CardGridView *linkedList() const;

    // The scanner's reading for a sticker: its title, the UUID rule, the frame and the typed way.
    static ScanOptions scanOptions();
    // REGISTER: the scanner, then the registration of what it read.
    QCoro::Task<> openScanRegister();
    QCoro::Task<> showVerifyDialog(QString qrId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildExpandedBanner();
    QWidget *buildBody();
    QWidget *buildStickerCard(QWidget *parent);
    QWidget *buildLinkedQRsList(QWidget *parent);
    void placeCards();
    void updateView();

    QString m_storeId;
    QString m_storeName;
    StoreQrModel *m_model = nullptr;
    LinkedQrListModel *m_records = nullptr;
    bool m_sideBySide = false;

    QLabel *m_countTag = nullptr;
    QScrollArea *m_scroll = nullptr;
    QGridLayout *m_cards = nullptr;
    QWidget *m_stickerCard = nullptr;
    QWidget *m_linkedSection = nullptr;
    QStackedWidget *m_picture = nullptr;
    CustomCachedNetworkImage *m_image = nullptr;
    QPushButton *m_save = nullptr;
    QWidget *m_noLinks = nullptr;
    LinkedQrGrid *m_grid = nullptr;
};
