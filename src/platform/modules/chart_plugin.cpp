// The plugin dormek-charts: bar and ring charts on Qt Charts, loaded when the first chart is made.
#include "platform/chart_module.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <QtPlugin>
#include <algorithm>

namespace {
// Qt Charts draws every label, legend entry and category as rich text: what it is handed is escaped
// so that it draws its own characters (a name holding "<img src=...>" loads no file, "<i>" is no
// italics, "&" stays "&").
QString plain(const QString &text) { return text.toHtmlEscaped(); }

QStringList distinctLabels(const QStringList &labels)
{
    QStringList out;
    for (const QString &label : labels) {
        QString unique = plain(label);
        while (out.contains(unique))
            unique += QChar(0x200B);
        out.append(unique);
    }
    return out;
}

// The bars' bottom axis: a label under every bar, or, where some positions have none (the 53
// weeks labelled every fifth), labels only at their own positions. A category per bar would
// give each blank a slot of its own, too narrow for any label, which the kit then elides.
QAbstractAxis *bottomAxis(const QStringList &labels)
{
    if (std::none_of(labels.begin(), labels.end(), [](const QString &label) { return label.isEmpty(); })) {
        auto *axis = new QBarCategoryAxis;
        axis->append(distinctLabels(labels));
        return axis;
    }
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(-0.5);
    QStringList shown;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty())
            continue;
        QString unique = plain(labels[i]);
        while (shown.contains(unique))
            unique += QChar(0x200B);
        shown.append(unique);
        axis->append(unique, double(i));   // the label stands at the bar's centre
    }
    axis->setRange(-0.5, double(labels.size()) - 0.5);
    return axis;
}

void replaceChart(QWidget *view, QChart *chart)
{
    auto *chartView = qobject_cast<QChartView *>(view);
    if (!chartView) {
        delete chart;
        return;
    }
    QChart *old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}
} // namespace

class ChartPlugin : public QObject, public ChartModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_CHART_MODULE_IID)
    Q_INTERFACES(ChartModule)

public:
    QWidget *createView(QWidget *parent) override
    {
        auto *view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        view->setFrameShape(QFrame::NoFrame);
        return view;
    }

    void showBars(QWidget *view, const BarChartSpec &look) override
    {
        auto *chart = new QChart;
        chart->legend()->hide();
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins(0, 4, 0, 0));
        // Only localised labels keep a label format's text around the number as it is (the rupee
        // sign); the C locale writes the number without group separators.
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale::c());
        auto *set = new QBarSet(QString());
        for (double value : look.values)
            set->append(value);
        set->setColor(look.color);
        set->setBorderColor(look.color);
        auto *series = new QBarSeries;
        series->append(set);
        series->setBarWidth(look.barWidth);
        chart->addSeries(series);

        QAbstractAxis *x = bottomAxis(look.labels);
        x->setGridLineVisible(false);
        x->setLineVisible(false);
        x->setLabelsFont(look.labelFont);
        x->setLabelsColor(look.labelColor);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);

        auto *y = new QValueAxis;
        double top = 0;
        for (double value : look.values)
            top = std::max(top, value);
        if (look.fixedMax) {
            y->setRange(0, *look.fixedMax);
            y->setTickCount(6);
        } else {
            y->setRange(0, top > 0 ? top : 1);
            y->applyNiceNumbers();
        }
        y->setLabelFormat(look.valueFormat);
        y->setLineVisible(false);
        y->setLabelsFont(look.valueFont);
        y->setLabelsColor(look.labelColor);
        QPen grid(look.gridColor);
        if (look.dashedGrid)
            grid.setDashPattern({5, 5});
        y->setGridLinePen(grid);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        replaceChart(view, chart);
    }

    void showRing(QWidget *view, const RingChartSpec &look) override
    {
        auto *chart = new QChart;
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins(0, 0, 0, 0));
        auto *series = new QPieSeries;
        series->setHoleSize(0.5);
        series->setPieSize(0.8);
        for (const RingChartSpec::Slice &entry : look.slices) {
            QPieSlice *slice = series->append(plain(entry.label), entry.value);
            slice->setColor(entry.color);
            slice->setBorderColor(look.borderColor);
            slice->setBorderWidth(2);
            slice->setLabelVisible(entry.labelVisible);
            slice->setLabelPosition(QPieSlice::LabelInsideNormal);
            slice->setLabelColor(look.labelColor);
            slice->setLabelFont(look.labelFont);
        }
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->legend()->setFont(look.legendFont);
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        for (qsizetype i = 0; i < markers.size() && i < look.slices.size(); ++i) {
            markers[i]->setLabel(plain(look.slices[i].name));
            markers[i]->setShape(QLegend::MarkerShapeCircle);
        }
        replaceChart(view, chart);
    }
};

#include "chart_plugin.moc"
