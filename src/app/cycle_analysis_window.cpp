/*
 * Shows the cycles' figures in a table with ticks, their mean and deviation below, a capacity plot
 * with its stability fit, and the settings the figures are computed with. Changed settings run
 * through settingsEdited, useMethod or the blank import into apply, which saves them, computes
 * anew and refills the table. A tick only refers the relative capacities anew and runs
 * refreshSummary. data_ and settings_ belong together and are replaced together, while filling_
 * keeps the window's own writes to the table from being taken for ticks. The functions at the end
 * compute the first figures and open the window, modally or beside the main one.
 */
#include "app/cycle_analysis_window.h"

#include <qcustomplot.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_summary.h"
#include "analysis/method_file.h"
#include "charts/figure_export.h"
#include "charts/overview_plot.h"
#include "core/program_files.h"
#include "core/textfiles.h"
#include "export/summary_export.h"
#include "store/import_command.h"
#include "store/schema.h"
#include "store/session.h"

namespace bremlo {
namespace {

// Significant digits of the figures on screen and of what "Kopier" copies; the workbook keeps them all.
constexpr int kShownDigits = 4;
// The tables have one column more than this: column 0 holds the tick or the row's name, so figure
// i stands in column i + 1.
constexpr int kFigureColumns = static_cast<int>(std::size(kFigures));

// The order is a contract: showSettings fills the fields and settingsEdited reads them by these
// same indexes. A field put in the middle shifts the indexes in both, also those in the range
// checks.
const char* const kFieldLabels[CycleAnalysisWindow::kFieldCount] = {"Grunnlinje (minutter)",
                                                                    "Nullnivå",
                                                                    "Gasstrøm (mL/min ved 0 °C og 1 atm)",
                                                                    "Andel av gassen i føden",
                                                                    "Prøvens masse (g)",
                                                                    "Blindprøvens støkiometriske tid (min)",
                                                                    "Holdetid for gjennombrudd (min)",
                                                                    "Løpende median (min)",
                                                                    "Støy: dybde under platået (× σ)",
                                                                    "Støy: færre linjer enn",
                                                                    "Gassens temperatur (°C)",
                                                                    "Gassens trykk (atm)"};

// A cell holds a number, a time or a text, tried in that order; a cell with none of them shows its
// text, empty or not.
QString cellText(const FigureCell& cell, const Regional& regional) {
    if (cell.number) return regional.numberText(*cell.number, kShownDigits);
    if (cell.time) return regional.dateTimeText(*cell.time);
    return cell.text;
}

// A value axis over `values` with a margin of at least a few percent of their size, so that
// near-equal cycles read as level; values as level as that sit `place` of the way up. Without
// values a fixed span, the same at every change.
QCPRange valueAxisRange(const QVector<double>& values, double place) {
    // An axis needs a range of some width even when there is nothing to plot.
    if (values.isEmpty()) return QCPRange(0, 1);
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    const double size = *high - *low;
    // The larger of a tenth of the spread and 2 % of the middle value. The 1e-9 keeps the range
    // from shrinking to nothing when all values are 0.
    const double pad = std::max(size * 0.1, std::max(std::abs((*low + *high) / 2) * 0.02, 1e-9));
    if (size > pad) return QCPRange(*low - pad, *high + pad);
    // Reached when the spread is no larger than the margin. For values all at 100 the margin is 2
    // and the span 4: `place` 2/3 gives 97.33 to 101.33, so the values sit two thirds up, and 1/3
    // gives 98.67 to 102.67. A `place` above 2/3 could push the highest value out of the range,
    // since the span may be as little as three times the spread.
    const double span = size + 2 * pad;
    return QCPRange(*low - place * span, *low + (1 - place) * span);
}

QStringList headings() {
    QStringList list;
    for (const Figure& figure : kFigures) list.append(figure.title());
    return list;
}

}  // namespace

namespace {

// A file that is missing or cannot be opened reads as empty, which showGrownCycles compares like
// any other content.
QByteArray cycleDataFileOf(const Session& session) {
    QFile file(session.file(QLatin1String(kCycleDataFile)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// `data` must have been computed with `settings`, as the constructor shows both without computing
// anything. The file's bytes are kept so that showGrownCycles can tell whether the cycles have
// changed since.
CycleAnalysisWindow::CycleAnalysisWindow(Session& session, CycleData data, const AnalysisSettings& settings,
                                         QWidget* parent)
    : QDialog(parent),
      session_(session),
      data_(std::move(data)),
      settings_(settings),
      shownFile_(cycleDataFileOf(session)) {
    setObjectName(QStringLiteral("frm_Syklusanalyse"));
    setWindowTitle(QCoreApplication::translate("Bremlo", "Syklusanalyse"));

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TabellSykluser"));
    table_->setColumnCount(kFigureColumns + 1);
    table_->setHorizontalHeaderLabels(QStringList{QCoreApplication::translate("Bremlo", "Med")} + headings());
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged also comes for texts and items the code sets itself. Only a change in the
        // tick column, made while the window is not writing, is the user's.
        if (filling_ || item->column() != 0) return;
        // The reference of Relativ kapasitet follows the ticks.
        referCapacities(data_.figures, included());
        // Setting the texts below emits itemChanged for each row; the flag makes those calls
        // return at once.
        filling_ = true;
        // Only this column depends on the ticks, so it is rewritten in place and the other cells
        // are left alone.
        const int column = tableColumn(&CycleFigures::relativeCapacity);
        for (int row = 0; row < table_->rowCount(); ++row)
            table_->item(row, column)
                ->setText(cellText(figureOf(&CycleFigures::relativeCapacity)
                                       .cell(data_.figures[static_cast<std::size_t>(row)]),
                                   session_.regional()));
        filling_ = false;
        refreshSummary();
    });

    // A second table instead of two more rows in the first, so that mean and deviation stay in
    // sight while the cycles scroll. It has the same columns and must follow the upper table in
    // width, position and hidden columns.
    spreads_ = new QTableWidget(2, kFigureColumns + 1, this);
    spreads_->setObjectName(QStringLiteral("TabellMiddel"));
    spreads_->horizontalHeader()->hide();
    spreads_->verticalHeader()->hide();
    spreads_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    spreads_->setWordWrap(false);
    spreads_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spreads_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spreads_->setItem(0, 0, new QTableWidgetItem(QCoreApplication::translate("Bremlo", "Middel")));
    spreads_->setItem(1, 0, new QTableWidgetItem(QCoreApplication::translate("Bremlo", "Standardavvik")));
    // Exactly its two rows and the frame, as the table has neither headings nor scroll bars.
    spreads_->setFixedHeight(spreads_->rowHeight(0) + spreads_->rowHeight(1) + 2 * spreads_->frameWidth());
    // The lower table has no bar of its own to drag, so following in this one direction is enough.
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, spreads_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { spreads_->setColumnWidth(column, width); });

    slope_ = new QLabel(this);
    slope_->setObjectName(QStringLiteral("LabelEndring"));
    stability_ = new QLabel(this);
    stability_->setObjectName(QStringLiteral("LabelStabilitet"));
    stability_->setWordWrap(true);
    calibration_ = new QLabel(this);
    calibration_->setObjectName(QStringLiteral("LabelKalibrering"));
    merge_ = new QLabel(this);
    merge_->setObjectName(QStringLiteral("LabelSammenslaatt"));

    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("GrafKapasitet"));
    plot_->setMinimumSize(360, 280);
    // refreshSummary reaches the graphs by number, in the order they are added: 0 capacity, 1
    // breakthrough, 2 the fit, 3 and 4 the low and high edge of the band. A new graph belongs
    // after these.
    plot_->addGraph(plot_->xAxis, plot_->yAxis);
    const QString capacity = figureOf(&CycleFigures::relativeCapacity).title();
    const QString breakthrough = figureOf(&CycleFigures::breakthrough50).title();
    plot_->graph(0)->setName(capacity);
    plot_->graph(0)->setPen(QPen(QColor(0, 70, 160), 2));
    plot_->graph(0)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 7));
    // Breakthrough is drawn against the right-hand axis, as its values have another scale than the
    // capacity.
    plot_->addGraph(plot_->xAxis, plot_->yAxis2);
    plot_->graph(1)->setName(breakthrough);
    plot_->graph(1)->setPen(QPen(QColor(200, 90, 20), 1, Qt::DashLine));
    plot_->graph(1)->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 6));
    // The stability model's fit and its 95 % band.
    plot_->addGraph(plot_->xAxis, plot_->yAxis);
    plot_->graph(2)->setName(QCoreApplication::translate("Bremlo", "Tilpasset"));
    plot_->graph(2)->setPen(QPen(QColor(0, 70, 160), 1));
    for (const int band : {3, 4}) {
        plot_->addGraph(plot_->xAxis, plot_->yAxis);
        plot_->graph(band)->setPen(QPen(QColor(0, 70, 160, 90), 1, Qt::DotLine));
        // Both edges leave the legend here; graph 3 is put back below to stand for the band as a
        // whole.
        plot_->graph(band)->removeFromLegend();
    }
    plot_->graph(3)->setName(QCoreApplication::translate("Bremlo", "95 %-bånd"));
    plot_->graph(3)->setBrush(QBrush(QColor(0, 70, 160, 40)));
    // Fills the area between the two edges, which is why graph 4 has to exist before this line.
    plot_->graph(3)->setChannelFillGraph(plot_->graph(4));
    plot_->graph(3)->addToLegend();
    plot_->xAxis->setLabel(figureOf(&CycleFigures::cycle).title());
    plot_->yAxis->setLabel(capacity);
    plot_->yAxis2->setLabel(breakthrough);
    plot_->yAxis2->setVisible(true);
    placeLegend(*plot_, true);

    auto* settingsBox = new QGroupBox(QCoreApplication::translate("Bremlo", "Innstillinger"), this);
    auto* grid = new QGridLayout(settingsBox);
    for (int i = 0; i < kFieldCount; ++i) {
        auto* edit = new QLineEdit(settingsBox);
        edit->setObjectName(QStringLiteral("Innstilling%1").arg(i + 1));
        edit->setMaximumWidth(120);
        grid->addWidget(new QLabel(QString::fromUtf8(kFieldLabels[i]), settingsBox), i, 0);
        grid->addWidget(edit, i, 1);
        // editingFinished comes on Enter and also when the field loses focus, whether or not the
        // text was changed; settingsEdited sorts out the calls that change nothing.
        connect(edit, &QLineEdit::editingFinished, this, [this] { settingsEdited(); });
        fields_.push_back(edit);
    }
    method_ = new QComboBox(settingsBox);
    method_->setObjectName(QStringLiteral("Grunnlinjemetode"));
    // showSettings and settingsEdited count on this order: 0 is the line, 1 the level before.
    method_->addItems({baselineMethodName(BaselineMethod::Line), baselineMethodName(BaselineMethod::Before)});
    method_->setToolTip(
        QCoreApplication::translate("Bremlo",
                                    "linje: rett linje fra nivået før til nivået etter dyppet; før: "
                                    "nivået før dyppet, flatt"));
    grid->addWidget(new QLabel(QCoreApplication::translate("Bremlo", "Grunnlinjemetode"), settingsBox),
                    kFieldCount, 0);
    grid->addWidget(method_, kFieldCount, 1);
    // Connected after the items are added, since filling an empty box changes its current index.
    // Connected earlier, that would run settingsEdited before the ratio box is built and the
    // fields are filled.
    connect(method_, &QComboBox::currentIndexChanged, this, [this] { settingsEdited(); });
    // The column the analysed one is divided by, line by line, from the column list.
    ratio_ = new QComboBox(settingsBox);
    ratio_->setObjectName(QStringLiteral("DeltPaaKolonne"));
    // The empty string as item data is what the settings hold when the column is not divided, so
    // this choice needs no case of its own.
    ratio_->addItem(QCoreApplication::translate("Bremlo", "ingen"), QString());
    for (const QString& entry : session_.window().columnEntries()) {
        const QString letter = HentKode(entry);
        // Leaves out columns that hold no values, the analysed column itself and letters already
        // in the box. The letter is kept as item data because the shown text also carries the
        // heading.
        if (isValueColumn(letter) && letter != data_.search.letter && ratio_->findData(letter) < 0)
            ratio_->addItem(QStringLiteral("%1 [%2]").arg(columnHeading(session_, letter), letter), letter);
    }
    ratio_->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Analysen bruker kolonnen delt på denne, linje for linje (en inert gass som Ar eller He), "
        "så en drift i følsomheten som begge deler, faller bort"));
    grid->addWidget(new QLabel(QCoreApplication::translate("Bremlo", "Delt på kolonne"), settingsBox),
                    kFieldCount + 1, 0);
    grid->addWidget(ratio_, kFieldCount + 1, 1);
    connect(ratio_, &QComboBox::currentIndexChanged, this, [this] { settingsEdited(); });
    grid->addWidget(calibration_, kFieldCount + 2, 0, 1, 2);

    columns_ = new QPushButton(QCoreApplication::translate("Bremlo", "Kolonner"), this);
    columns_->setObjectName(QStringLiteral("CommandKolonner"));
    columnMenu_ = new QMenu(columns_);
    for (int column = 0; column < kFigureColumns; ++column) {
        QAction* action = columnMenu_->addAction(kFigures[column].title());
        action->setCheckable(true);
        action->setChecked(true);
        // Hidden in both tables at once; otherwise the means would stand under the wrong figures.
        connect(action, &QAction::toggled, this, [this, column](bool shown) {
            table_->setColumnHidden(column + 1, !shown);
            spreads_->setColumnHidden(column + 1, !shown);
        });
    }
    columns_->setMenu(columnMenu_);
    save_ = new QPushButton(QCoreApplication::translate("Bremlo", "Lagre…"), this);
    save_->setObjectName(QStringLiteral("CommandLagre"));
    save_->setToolTip(
        QCoreApplication::translate("Bremlo", "Lagrer sammendraget som arbeidsbok i Data_Bearbeidet"));
    copy_ = new QPushButton(QCoreApplication::translate("Bremlo", "Kopier"), this);
    copy_->setObjectName(QStringLiteral("CommandKopier"));
    copy_->setToolTip(
        QCoreApplication::translate("Bremlo", "Kopierer tabellen, med tabulator mellom feltene"));
    figure_ = new QPushButton(QCoreApplication::translate("Bremlo", "Lagre figur…"), this);
    figure_->setObjectName(QStringLiteral("CommandLagreFigur"));
    figure_->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Lagrer kapasitetsgrafen som figur til en artikkel: PDF, SVG eller PNG, bredde i mm "
        "og skrift i punkter"));
    auto* close = new QPushButton(QCoreApplication::translate("Bremlo", "Lukk"), this);
    close->setObjectName(QStringLiteral("CommandLukk"));
    saveMethod_ = new QPushButton(QCoreApplication::translate("Bremlo", "Lagre metode…"), this);
    saveMethod_->setObjectName(QStringLiteral("CommandLagreMetode"));
    saveMethod_->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Lagrer innstillingene som metodefil i Data_Bearbeidet, så en annen logg kan "
        "bearbeides likt"));
    useMethod_ = new QPushButton(QCoreApplication::translate("Bremlo", "Bruk metode…"), this);
    useMethod_->setObjectName(QStringLiteral("CommandBrukMetode"));
    useMethod_->setToolTip(
        QCoreApplication::translate("Bremlo", "Henter alle innstillingene fra en metodefil"));
    auto* blank = new QPushButton(QCoreApplication::translate("Bremlo", "Importer blindprøve…"), this);
    blank->setObjectName(QStringLiteral("CommandImporterBlindprøve"));
    blank->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Importerer loggen fra en blindprøve (tom eller inert seng, samme strøm) til "
        "Blindprøve.mdb ved siden av databasen, og bruker dens støkiometriske tid som "
        "blindprøve for opptaket"));
    connect(blank, &QPushButton::clicked, this, [this] {
        // A cancelled or failed import leaves the settings and the figures as they are.
        if (chooseAndImportBlank(session_) != Outcome::Done) return;
        AnalysisSettings next = settings_;
        // The settings keep the name without the first character of the constant.
        next.blankLog = QString::fromUtf8(kBlankDatabaseFile + 1);
        if (apply(next)) showSettings();
    });
    // Reads the members when clicked, so the summary gets the current figures, ticks' reference
    // and method name rather than those from the opening.
    connect(save_, &QPushButton::clicked, this,
            [this] { saveSummary(session_, data_, settings_, methodName_); });
    connect(saveMethod_, &QPushButton::clicked, this, [this] { saveMethod(session_, settings_); });
    connect(useMethod_, &QPushButton::clicked, this, [this] { useMethod(); });
    connect(figure_, &QPushButton::clicked, this,
            [this] { askAndSaveFigure(this, *plot_, QStringLiteral("kapasitet.pdf")); });
    connect(copy_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(copyText()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(table_, 1);
    leftLayout->addWidget(spreads_);
    leftLayout->addWidget(slope_);
    leftLayout->addWidget(stability_);
    leftLayout->addWidget(merge_);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(plot_, 1);
    rightLayout->addWidget(settingsBox);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(columns_);
    buttons->addWidget(blank);
    buttons->addWidget(useMethod_);
    buttons->addWidget(saveMethod_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(figure_);
    buttons->addWidget(copy_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1280, 640);

    // Comes last because both functions write to widgets built above. Nothing is saved or computed
    // here.
    showSettings();
    fillTable();
}

// Writes settings_ into the fields and the two boxes, after the opening and after a method or
// blank run is taken into use. A value that is not set leaves its field empty. Setting a line
// edit's text does not emit editingFinished, so the fields need no blocking, unlike the boxes.
void CycleAnalysisWindow::showSettings() {
    const Regional& regional = session_.regional();
    const std::optional<Experiment>& e = settings_.experiment;
    // In the order of kFieldLabels. The four fields of the experiment are empty together when
    // there is none.
    const std::optional<double> values[kFieldCount] = {settings_.baselineMinutes,
                                                       settings_.zero,
                                                       e ? std::optional(e->flow) : std::nullopt,
                                                       e ? std::optional(e->feed) : std::nullopt,
                                                       e ? std::optional(e->mass) : std::nullopt,
                                                       e ? std::optional(e->blank) : std::nullopt,
                                                       settings_.holdMinutes,
                                                       settings_.medianMinutes,
                                                       settings_.noiseDepth,
                                                       static_cast<double>(settings_.noiseLines),
                                                       settings_.gasCelsius,
                                                       settings_.gasAtmospheres};
    for (int i = 0; i < kFieldCount; ++i)
        fields_[static_cast<std::size_t>(i)]->setText(values[i] ? regional.numberText(*values[i])
                                                                : QString());
    // A changed index would run settingsEdited in the middle of this function, while ratio_ still
    // shows the former column, and apply that mixture.
    const QSignalBlocker quiet(method_);
    method_->setCurrentIndex(settings_.baselineMethod == BaselineMethod::Line ? 0 : 1);
    const QSignalBlocker quietRatio(ratio_);
    // A column the list does not hold (a method of another log) is offered by its letter.
    if (ratio_->findData(settings_.ratioColumn) < 0)
        ratio_->addItem(settings_.ratioColumn, settings_.ratioColumn);
    // Finds an entry in every case, as a missing column was added just above; an empty one finds
    // "ingen".
    ratio_->setCurrentIndex(ratio_->findData(settings_.ratioColumn));
}

// The one way new settings get into the window. Returns false, with a message shown, when the
// settings cannot be saved, the figures cannot be computed or there are no cycles; the window then
// goes on with the figures and settings it had. Callers do their own follow-up, such as the
// method's name, only on true.
bool CycleAnalysisWindow::apply(const AnalysisSettings& next) {
    try {
        saveAnalysisSettings(session_, next);
        auto fresh = figuresAnew(session_, next);
        if (!fresh) {
            session_.window().showMessage(QString::fromUtf8(kNoCyclesText));
            return false;
        }
        // Replaced only when the new figures are at hand, so that settings_ describes data_ at all
        // times.
        settings_ = next;
        data_ = std::move(*fresh);
    } catch (const Error& e) {
        session_.window().showMessage(e.text());
        return false;
    }
    fillTable();
    return true;
}

void CycleAnalysisWindow::useMethod() {
    const QString file = session_.window().chooseOpenFile(
        QCoreApplication::translate("Bremlo", "Metodefiler (*%1)|*%1").arg(QLatin1String(kMethodSuffix)));
    // An empty name means the choice was cancelled.
    if (file.isEmpty()) return;
    AnalysisSettings next;
    try {
        next = readMethodFile(file);
    } catch (const Error& e) {
        session_.window().showMessage(e.text());
        return;
    }
    // The name is taken over only once the method's settings are in force, as saveSummary is given
    // it together with them.
    if (!apply(next)) return;
    methodName_ = QFileInfo(file).fileName();
    showSettings();
}

// One entry per table row, in row order. Each row needs its tick item, which fillTable sets before
// anything asks; before the first filling there are no rows and the result is empty.
std::vector<bool> CycleAnalysisWindow::included() const {
    std::vector<bool> in;
    for (int row = 0; row < table_->rowCount(); ++row)
        in.push_back(table_->item(row, 0)->checkState() == Qt::Checked);
    return in;
}

void CycleAnalysisWindow::fillTable() {
    // Each setItem below emits itemChanged, and the handler would work on a table only partly
    // filled.
    filling_ = true;
    // Read before the rows are replaced, since the old ticks live only in the table's items.
    const std::vector<bool> before = included();
    const Regional& regional = session_.regional();
    // Noise starts unticked.
    std::vector<bool> kept;
    // Ticks are carried over by row number. If 5 rows grow to 7, the first 5 keep their ticks and
    // the 2 new ones are ticked unless they are noise. At the first filling every row is new.
    for (std::size_t row = 0; row < data_.figures.size(); ++row)
        kept.push_back(row < before.size() ? before[row] : !data_.figures[row].isNoise());
    // Has to come before the cells are made, as their texts include the relative capacity.
    referCapacities(data_.figures, kept);
    table_->setRowCount(static_cast<int>(data_.figures.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        check->setCheckState(kept[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked);
        table_->setItem(row, 0, check);
        const std::vector<FigureCell> cells = shownFigureCells(data_.figures[static_cast<std::size_t>(row)]);
        for (int column = 0; column < kFigureColumns; ++column) {
            auto* item = new QTableWidgetItem(cellText(cells[static_cast<std::size_t>(column)], regional));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, column + 1, item);
        }
    }
    merge_->setText(
        mergeNote(data_.intervalSeconds, data_.figures,
                  data_.intervalSeconds ? regional.numberText(*data_.intervalSeconds, 4) : QString()));
    calibration_->setText(
        settings_.experiment
            ? QString()
            : QCoreApplication::translate("Bremlo", "Opptak: ukalibrert (oppgi strøm, andel og masse)"));
    // Ticks count again from here on. refreshSummary writes only to the lower table, the labels
    // and the plot, so it does not need the flag.
    filling_ = false;
    refreshSummary();
    // Each resized column passes its new width on to the lower table through sectionResized.
    table_->resizeColumnsToContents();
    spreads_->resizeColumnToContents(0);
    // The first column is narrow in the upper table but holds the row names in the lower one, so
    // the wider of the two is used.
    table_->setColumnWidth(0, std::max(table_->columnWidth(0), spreads_->columnWidth(0)));
}

// Brings everything that depends on the ticks up to date: means and deviations, slope, stability
// and plot. Runs after each filling and each tick. It needs one table row per entry of
// data_.figures, because it looks the ticks up by the figures' index.
void CycleAnalysisWindow::refreshSummary() {
    const Regional& regional = session_.regional();
    const std::vector<bool> in = included();
    const std::vector<FigureSpread> spreads = figureSpreads(data_.figures, in);
    for (int column = 0; column < kFigureColumns; ++column) {
        const FigureSpread& s = spreads[static_cast<std::size_t>(column)];
        // A count (the cycle number) has no mean worth showing.
        const bool shown = kFigures[column].kind() != FigureKind::Count;
        // The table owns its items and deletes the one replaced, so these can be made anew at each
        // refresh.
        spreads_->setItem(
            0, column + 1,
            new QTableWidgetItem(shown && s.mean ? regional.numberText(*s.mean, kShownDigits) : QString()));
        spreads_->setItem(
            1, column + 1,
            new QTableWidgetItem(shown && s.deviation ? regional.numberText(*s.deviation, kShownDigits)
                                                      : QString()));
    }
    const auto slope = capacitySlope(data_.figures, in);
    slope_->setText(QCoreApplication::translate(
                        "Bremlo", "Endring i relativ kapasitet (minste kvadraters metode): %1 % per syklus")
                        .arg(slope ? regional.numberText(*slope, 4) : QStringLiteral("–")));

    // Each curve has its own cycle numbers, as a cycle may have a capacity but no breakthrough, or
    // the other way round.
    QVector<double> x, capacity, x50, breakthrough;
    for (std::size_t i = 0; i < data_.figures.size(); ++i) {
        // Only the ticks decide here. A noise cycle the user has ticked is thus drawn, though it
        // is kept out of the stability below.
        if (!in[i]) continue;
        const CycleFigures& f = data_.figures[i];
        if (f.relativeCapacity) {
            x.append(f.cycle);
            capacity.append(*f.relativeCapacity);
        }
        if (f.breakthrough50) {
            x50.append(f.cycle);
            breakthrough.append(*f.breakthrough50);
        }
    }
    // The stability of Relativ kapasitet over the cycles left in that are not noise.
    std::vector<double> cycles, relative;
    for (std::size_t i = 0; i < data_.figures.size(); ++i) {
        const CycleFigures& f = data_.figures[i];
        if (in[i] && !f.isNoise() && f.relativeCapacity) {
            cycles.push_back(f.cycle);
            relative.push_back(*f.relativeCapacity);
        }
    }
    const StabilityAnalysis stability =
        analyseStability(cycles, relative, settings_.stabilityModel, settings_.cyclesAhead);
    // Empty unless a fit is chosen. They are handed to the graphs in either case, so an earlier
    // fit disappears when the ticks left no longer allow one.
    QVector<double> xFit, fit, low, high;
    if (const StabilityFit* chosen = stability.chosenFit()) {
        // Gives an estimate with its interval. The dash or the reason for a missing value is
        // filled in where it is used, as the two figures differ in that.
        const auto interval = [&](const Estimate& e) {
            return QCoreApplication::translate("Bremlo", "%1 (95 %: %2 til %3)")
                .arg(regional.numberText(e.value, kShownDigits), regional.numberText(e.low, kShownDigits),
                     regional.numberText(e.high, kShownDigits));
        };
        stability_->setText(
            QCoreApplication::translate(
                "Bremlo", "Stabilitet (%1): beholdt etter %2 sykluser %3 %; sykluser igjen til %4 %: %5")
                .arg(modelName(chosen->model))
                .arg(stability.cyclesAhead)
                .arg(stability.retention ? interval(*stability.retention) : QStringLiteral("–"))
                .arg(kRetentionLimit)
                .arg(stability.cyclesLeft ? interval(*stability.cyclesLeft)
                                          : shownText(stability.cyclesLeftFailure)));
        // The fit and its band at tenths of a cycle across the cycles.
        for (double n = cycles.front(); n <= cycles.back() + 1e-9; n += 0.1) {
            const Estimate e = chosen->at(n);
            // The three curves share xFit, so a point is left out of all of them when one value is
            // not finite; the vectors stay equally long.
            if (!std::isfinite(e.value) || !std::isfinite(e.low) || !std::isfinite(e.high)) continue;
            xFit.append(n);
            fit.append(e.value);
            low.append(e.low);
            high.append(e.high);
        }
    } else {
        stability_->setText(
            QCoreApplication::translate("Bremlo", "Stabilitet: %1").arg(shownText(stability.failure)));
    }
    // `true` tells the plot that the cycle numbers already rise, and it then does not sort them.
    // This rests on data_.figures being in the order of the cycles.
    plot_->graph(2)->setData(xFit, fit, true);
    plot_->graph(3)->setData(xFit, low, true);
    plot_->graph(4)->setData(xFit, high, true);
    plot_->graph(0)->setData(x, capacity, true);
    plot_->graph(1)->setData(x50, breakthrough, true);
    // Half a cycle of room on each side: 12 cycles give 0.5 to 12.5. Counting at least one keeps
    // the axis from having no width when there are no figures. Unticked cycles count as well, so
    // the axis stands still while ticks change.
    plot_->xAxis->setRange(0.5, static_cast<double>(std::max<std::size_t>(data_.figures.size(), 1)) + 0.5);
    // A level capacity lies above the middle and a level breakthrough below it, so that neither
    // hides the other.
    plot_->yAxis->setRange(valueAxisRange(capacity, 2.0 / 3));
    plot_->yAxis2->setRange(valueAxisRange(breakthrough, 1.0 / 3));
    // New data and ranges show only after this call.
    plot_->replot();
}

// Reads all fields and boxes into a copy of the settings, checks it and applies it if something
// differs. The first fault found is shown and ends the function, with settings_ untouched and the
// typed text left in its field to be corrected. What an empty field means differs: the baseline
// length is required, the zero level becomes 0, the experiment needs flow, feed and mass, and the
// rest keep their former value.
void CycleAnalysisWindow::settingsEdited() {
    const Regional& regional = session_.regional();
    std::optional<double> values[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) {
        const QString text = fields_[static_cast<std::size_t>(i)]->text().trimmed();
        // The value stays unset, and the steps below decide field by field what that means.
        if (text.isEmpty()) continue;
        values[i] = regional.parseNumber(text);
        if (!values[i] || !std::isfinite(*values[i])) {
            session_.window().showMessage(
                QCoreApplication::translate("Bremlo", "«%1» er ikke et tall. Skriv %2 som et tall.")
                    .arg(text, QString::fromUtf8(kFieldLabels[i])));
            return;
        }
    }
    // The settings the fields do not show stay as they are.
    AnalysisSettings next = settings_;
    // Built anew from the fields, not kept: clearing the flow, feed or mass is how the user takes
    // the calibration away.
    next.experiment.reset();
    if (!values[0] || *values[0] <= 0) {
        session_.window().showMessage(
            QCoreApplication::translate("Bremlo", "Grunnlinje (minutter) må være et tall større enn 0."));
        return;
    }
    // Checked apart from the test above so that the message can name the upper limit.
    if (!isBaselineLength(*values[0])) {
        session_.window().showMessage(
            QCoreApplication::translate("Bremlo",
                                        "Grunnlinje (minutter) kan være høyst %1 minutter (en uke).")
                .arg(QString::number(kLongestBaselineMinutes)));
        return;
    }
    next.baselineMinutes = *values[0];
    next.zero = values[1].value_or(0);
    // With one of the three missing or not above 0 there is no experiment, and no message either;
    // the label below the settings then says that the uptake is uncalibrated. The blank's time may
    // be left empty and counts as 0.
    if (values[2] && values[3] && values[4] && *values[2] > 0 && *values[3] > 0 && *values[4] > 0) {
        const Experiment experiment{*values[2], *values[3], *values[4], values[5].value_or(0)};
        if (const auto problem = experimentProblem(experiment)) {
            session_.window().showMessage(*problem);
            return;
        }
        next.experiment = experiment;
    }
    // Hold time, running median and noise depth, where 0 is allowed.
    for (int i : {6, 7, 8})
        if (values[i] && *values[i] < 0) {
            session_.window().showMessage(
                QCoreApplication::translate("Bremlo", "%1 må være et tall på minst 0.")
                    .arg(QString::fromUtf8(kFieldLabels[i])));
            return;
        }
    // The upper bound of a million keeps the conversion to int below within range, and the
    // comparison with floor refuses fractions: 3 passes, 2.5 does not.
    if (values[9] && (*values[9] < 1 || *values[9] > 1e6 || *values[9] != std::floor(*values[9]))) {
        session_.window().showMessage(
            QCoreApplication::translate("Bremlo", "%1 må være et helt tall, minst 1.")
                .arg(QString::fromUtf8(kFieldLabels[9])));
        return;
    }
    // From here an empty field falls back on what `next` was copied with, the settings in force.
    next.holdMinutes = values[6].value_or(next.holdMinutes);
    next.medianMinutes = values[7].value_or(next.medianMinutes);
    next.noiseDepth = values[8].value_or(next.noiseDepth);
    if (values[9]) next.noiseLines = static_cast<int>(*values[9]);
    next.gasCelsius = values[10].value_or(next.gasCelsius);
    next.gasAtmospheres = values[11].value_or(next.gasAtmospheres);
    // Tested after the fallback, so that a new temperature is judged together with the pressure
    // that will really be used.
    if (!isGasState(next.gasCelsius, next.gasAtmospheres)) {
        session_.window().showMessage(QCoreApplication::translate(
            "Bremlo", "Gassens temperatur må være over −273,15 °C og trykket større enn 0 atm."));
        return;
    }
    next.baselineMethod = method_->currentIndex() == 1 ? BaselineMethod::Before : BaselineMethod::Line;
    // The item's data, not its text: the bare letter, or the empty string for "ingen".
    next.ratioColumn = ratio_->currentData().toString();
    // Leaving a field without changing it also ends up here, and would otherwise save, compute
    // everything anew and forget the method's name. Each setting read above has to be compared, or
    // an edit to it alone would be dropped. The experiments' parts are looked at only once both
    // are known to exist or both to be missing.
    const bool same =
        next.baselineMethod == settings_.baselineMethod && next.ratioColumn == settings_.ratioColumn &&
        next.holdMinutes == settings_.holdMinutes && next.medianMinutes == settings_.medianMinutes &&
        next.noiseDepth == settings_.noiseDepth && next.noiseLines == settings_.noiseLines &&
        next.gasCelsius == settings_.gasCelsius && next.gasAtmospheres == settings_.gasAtmospheres &&
        next.baselineMinutes == settings_.baselineMinutes && next.zero == settings_.zero &&
        next.experiment.has_value() == settings_.experiment.has_value() &&
        (!next.experiment || (next.experiment->flow == settings_.experiment->flow &&
                              next.experiment->feed == settings_.experiment->feed &&
                              next.experiment->mass == settings_.experiment->mass &&
                              next.experiment->blank == settings_.experiment->blank));
    if (same) return;
    // Edited settings are no longer the method's.
    if (apply(next)) methodName_.clear();
}

// The tick column comes first and shifts every figure by one.
int CycleAnalysisWindow::tableColumn(FigureField field) {
    return figureColumn(field) + 1;
}

bool CycleAnalysisWindow::saveFigure(const QString& path, const FigureSize& size, QString* error) {
    // The qualified name is needed: plain saveFigure would find this member function.
    return bremlo::saveFigure(*plot_, path, size, error);
}

// Made from the figures and not from the table, so ticks and hidden columns are not passed on. The
// relative capacities still refer to the ticked cycles, as referCapacities writes them into data_.
QString CycleAnalysisWindow::copyText() const {
    return figureTableText(data_.figures, session_.regional(), kShownDigits);
}

namespace {

// The figures for the window, or nullopt with the message shown.
std::optional<CycleData> windowFigures(Session& session, const AnalysisSettings& settings) {
    std::optional<CycleData> data;
    try {
        data = figuresAnew(session, settings);
    } catch (const Error& e) {
        session.window().showMessage(e.text());
        return std::nullopt;
    }
    // An error was already reported above, so each way to nullopt shows exactly one message.
    if (!data) session.window().showMessage(QString::fromUtf8(kNoCyclesText));
    return data;
}

}  // namespace

// For a log that grows while the window is open. An unchanged cycle data file ends the call at
// once, so it can be made often. Unlike apply it saves no settings and shows no message, as the
// user has not asked for anything; fillTable keeps the ticks already set.
void CycleAnalysisWindow::showGrownCycles() {
    const QByteArray file = cycleDataFileOf(session_);
    if (file == shownFile_) return;
    shownFile_ = file;
    try {
        std::optional<CycleData> fresh = figuresAnew(session_, settings_);
        // Without cycles the figures already shown are kept rather than emptied.
        if (!fresh) return;
        data_ = std::move(*fresh);
    } catch (const Error&) {
        // The figures shown stay until the next round computes them.
        return;
    }
    fillTable();
}

// Computes the figures before any window exists, so a failure shows a message and no empty window.
// An error gives Failed, a log without cycles Refused, and Done comes after the window is closed.
Outcome openCycleAnalysis(Session& session, QWidget* parent) {
    const AnalysisSettings settings = loadAnalysisSettings(session);
    std::optional<CycleData> data;
    try {
        data = figuresAnew(session, settings);
    } catch (const Error& e) {
        session.window().showMessage(e.text());
        return Outcome::Failed;
    }
    if (!data) {
        session.window().showMessage(QString::fromUtf8(kNoCyclesText));
        return Outcome::Refused;
    }
    // Can live on the stack because exec returns only when the window has been closed.
    CycleAnalysisWindow window(session, std::move(*data), settings, parent);
    window.exec();
    return Outcome::Done;
}

// Returns without waiting, or gives nullptr after a message when there are no figures. The window
// goes on using `session`, which has to outlive it.
CycleAnalysisWindow* openCycleAnalysisBeside(Session& session, QWidget* parent) {
    const AnalysisSettings settings = loadAnalysisSettings(session);
    std::optional<CycleData> data = windowFigures(session, settings);
    if (!data) return nullptr;
    auto* window = new CycleAnalysisWindow(session, std::move(*data), settings, parent);
    // The window deletes itself when closed, and the pointer returned is then no longer valid. A
    // caller that keeps it, say to call showGrownCycles, must notice the closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
    return window;
}

}  // namespace bremlo
