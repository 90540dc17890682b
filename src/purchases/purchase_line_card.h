#pragma once
#include <QFrame>
#include <array>

class PurchaseWizardState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// One purchase line of the wizard's Products step: a header that opens and closes it, and its
// quantity, unit, prices, tax flag, godown, rack, batch code and dates.
class PurchaseLineCard : public QFrame
{
    Q_OBJECT
public:
    PurchaseLineCard(PurchaseWizardState *state, int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    QLineEdit *numberField(int field) const { return m_numbers.at(field); }
    QComboBox *unitChoice() const { return m_unit; }
    QComboBox *godownChoice() const { return m_godown; }
    QComboBox *rackChoice() const { return m_rack; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QCheckBox *taxInclusiveBox() const { return m_taxInclusive; }
    QPushButton *headerButton() const { return m_header; }
    QToolButton *removeButton() const { return m_remove; }

    // Shows the line's values that change from outside the fields: choices, dates, open or closed.
    void refresh();

private:
    QWidget *buildBody();
    void fillRacks();

    PurchaseWizardState *m_state;
    int m_index;
    QPushButton *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_arrow = nullptr;
    QToolButton *m_remove = nullptr;
    QWidget *m_body = nullptr;
    std::array<QLineEdit *, 4> m_numbers{};
    QComboBox *m_unit = nullptr;
    QCheckBox *m_taxInclusive = nullptr;
    QComboBox *m_godown = nullptr;
    QComboBox *m_rack = nullptr;
    QLineEdit *m_barcode = nullptr;
    QPushButton *m_mfgDate = nullptr;
    QPushButton *m_expiryDate = nullptr;
};
