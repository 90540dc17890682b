#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// A bar chart: one bar per label, the value axis from 0.
struct BarChartSpec
{
    QStringList labels;   // one per bar; an empty one leaves its bar without a label
    QList<double> values;
    QColor color;
    double barWidth = 0.6;            // the share of its slot a bar fills
    std::optional<double> fixedMax;   // none: up to the largest value, in round steps
    QString valueFormat;              // the value axis' label format ("₹%.0f")
    bool dashedGrid = false;
    QFont labelFont;                  // the bars' labels
    QFont valueFont;                  // the value axis
    QColor labelColor;
    QColor gridColor;
};

// A ring with a legend below it: one slice per entry.
struct RingChartSpec
{
    struct Slice
    {
        QString name;    // in the legend
        QString label;   // inside the slice
        bool labelVisible = true;
        double value = 0;
        QColor color;
    };
    QList<Slice> slices;
    QColor borderColor;
    QColor labelColor;
    QFont labelFont;
    QFont legendFont;
};

// Charts on Qt Charts, in the plugin dormek-charts (platform/plugin_modules.h).
class ChartModule
{
public:
    static constexpr const char *kPluginName = "dormek-charts";

    virtual ~ChartModule() = default;
    // An empty chart view (a QGraphicsView) in `parent`.
    virtual QWidget *createView(QWidget *parent) = 0;
    // What a view of createView shows, instead of what it showed.
    virtual void showBars(QWidget *view, const BarChartSpec &look) = 0;
    virtual void showRing(QWidget *view, const RingChartSpec &look) = 0;
};

#define DORMEK_CHART_MODULE_IID "in.dormek.ChartModule/1"
Q_DECLARE_INTERFACE(ChartModule, DORMEK_CHART_MODULE_IID)
