#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QVariantAnimation;

// A picture from an address the back-end gave, through a disk cache: a moving
// shimmer while it loads, the picture when it arrived, a broken-picture box when
// it cannot be shown. Only http and https addresses are fetched.
class CustomCachedNetworkImage : public QWidget
{
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };
    Q_ENUM(State)

    static constexpr std::chrono::milliseconds kShimmerPeriod{1500};
    static constexpr std::chrono::milliseconds kPlaceholderFadeOut{100};
    static constexpr std::chrono::milliseconds kImageFadeIn{300};
    static constexpr std::chrono::milliseconds kLoadTimeout{30000};

    // A width or height that is absent or not finite leaves that side to the layout.
    // `fit`: Qt::KeepAspectRatioByExpanding fills the box and crops (cover).
    explicit CustomCachedNetworkImage(QString imageUrl, std::optional<double> height = std::nullopt,
                                      std::optional<double> width = std::nullopt, double borderRadius = 0,
                                      Qt::AspectRatioMode fit = Qt::KeepAspectRatioByExpanding, QWidget *parent = nullptr);
    ~CustomCachedNetworkImage() override;

    QString imageUrl() const { return m_imageUrl; }
    State state() const { return m_state; }
    // The shimmer's current value, from -2 to 2.
    double shimmerValue() const;

    QSize sizeHint() const override;

    // The picture at an address the back-end gave, through the shared disk cache; a null
    // image when the address is not http or https, or the answer fails or is no picture.
    // `progress` hears the bytes received and the total (-1 while unknown).
    using Progress = std::function<void(qint64 received, qint64 total)>;
    static QCoro::Task<QImage> fetchImage(QString imageUrl, Progress progress = {});
    // The client shared by every picture; its cache lives in the application's cache folder.
    static QNetworkAccessManager *network();
    // Tests: shorter fades and load bound.
    static void setDurationsForTests(std::optional<std::chrono::milliseconds> placeholderFadeOut,
                                     std::optional<std::chrono::milliseconds> imageFadeIn,
                                     std::optional<std::chrono::milliseconds> loadTimeout);

Q_SIGNALS:
    void stateChanged(CustomCachedNetworkImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load();
    void setState(State state);
    void paintShimmerPlaceholder(QPainter &painter, qreal opacity);   // the loading box
    void paintErrorWidget(QPainter &painter);                        // the failure box
    void paintPicture(QPainter &painter, qreal opacity);

    QString m_imageUrl;
    double m_borderRadius = 0;
    Qt::AspectRatioMode m_fit;
    State m_state = State::loading;
    QImage m_image;
    QVariantAnimation *m_shimmerController = nullptr;
    QVariantAnimation *m_placeholderFade = nullptr;
    QVariantAnimation *m_imageFade = nullptr;
};
