#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class CategoryTile;
class CreateStoreModel;
class ImageUploadTile;
class QComboBox;
class QGridLayout;
class QLineEdit;

// The views of the store registration's five steps, each over the wizard's model.

// Step 0: the categories, searched, one chosen.
class CreateStoreCategoryStep : public QWidget
{
public:
    explicit CreateStoreCategoryStep(CreateStoreModel *model, QWidget *parent = nullptr);
    void refresh();

private:
    void rebuildCategoryTiles();
    QCoro::Task<> loadCategoryIcon(QString url);

    CreateStoreModel *m_model;
    QWidget *m_categoryBody = nullptr;
    QLineEdit *m_categorySearch = nullptr;
    QWidget *m_categoryGrid = nullptr;
    QGridLayout *m_categoryGridLayout = nullptr;
    QWidget *m_noCategories = nullptr;
    QList<CategoryTile *> m_categoryTiles;
    QHash<QString, QImage> m_categoryIcons;   // by address; a null image: none to show
};

// Step 1: the contact details.
class CreateStoreDetailsStep : public QWidget
{
public:
    explicit CreateStoreDetailsStep(CreateStoreModel *model, QWidget *parent = nullptr);
};

// Step 2: the logo and the cover banner; a tile's press asks `pickImage` (true for the logo).
class CreateStoreBrandingStep : public QWidget
{
public:
    CreateStoreBrandingStep(CreateStoreModel *model, std::function<void(bool logo)> pickImage,
                            QWidget *parent = nullptr);

private:
    ImageUploadTile *m_logoTile = nullptr;
    ImageUploadTile *m_bannerTile = nullptr;
};

// Step 3: the GST number and its state, when the store has one.
class CreateStoreGstStep : public QWidget
{
public:
    explicit CreateStoreGstStep(CreateStoreModel *model, QWidget *parent = nullptr);

private:
    QComboBox *m_gstState = nullptr;
};

// Step 4: what will be sent, a row each.
class CreateStoreReviewStep : public QWidget
{
public:
    explicit CreateStoreReviewStep(CreateStoreModel *model, QWidget *parent = nullptr);
    void refresh();

private:
    CreateStoreModel *m_model;
    QWidget *m_reviewCard = nullptr;
};
