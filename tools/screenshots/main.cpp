// bremlo-screenshots: pictures of the main window, its boxes, the chart window and the cycle analysis
// window for the README, taken on a program folder that already holds an import and its cycles. Run it
// on a display (Xvfb will do).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <functional>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_summary.h"
#include "app/cycle_analysis_window.h"
#include "app/gui_program.h"
#include "charts/chart_window.h"
#include "core/c_numeric.h"
#include "core/language.h"

namespace {

// Lets the window system map and paint the windows.
void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 700) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// The widget as drawn, under a title bar with its caption, as a desktop would frame it.
QImage framed(QWidget& widget) {
    const QPixmap content = widget.grab();
    const int bar = 30;
    QImage image(content.width(), content.height() + bar, QImage::Format_RGB32);
    image.fill(QColor(0x2b, 0x4a, 0x6f));
    QPainter painter(&image);
    QFont font = widget.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 0, image.width() - 20, bar), Qt::AlignVCenter | Qt::AlignLeft,
                     widget.windowTitle());
    painter.drawPixmap(0, bar, content);
    return image;
}

// Pictures the next modal box once it shows, then closes it; the box's own call then returns.
void pictureNextBox(const QString& file, bool& saved) {
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, file, &saved] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        settle();
        saved = framed(*box).save(file);
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    });
    poll->start();
}

// "Følg loggen" on log with the chart open beside it while the rest of `whole` is written; saves
// the chart as it has grown.
int followedChart(const QString& folder, const QString& out, const QString& log, const QString& whole) {
    QFile wholeFile(whole);
    if (!wholeFile.open(QIODevice::ReadOnly)) return 1;
    const QByteArray all = wholeFile.readAll();
    QFile written(log);
    if (!written.open(QIODevice::Append)) return 1;
    std::unique_ptr<bremlo::GuiProgram> program =
        bremlo::GuiProgram::start(folder, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    if (!program) return 1;
    bremlo::Form1& window = program->window();
    window.show();
    settle();
    window.findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    auto* follow = window.findChild<QPushButton*>(QStringLiteral("Command12"));
    constexpr int kPieces = 6;
    const qint64 start = written.size();
    const qint64 piece = (all.size() - start) / kPieces + 1;
    int tick = 0;
    int pieces = 0;
    bool saved = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The file's path typed as its name.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(log);
            static_cast<QDialog*>(dialog)->accept();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
            return;
        }
        if (!window.commandRunning()) return;
        auto* chart = window.findChild<bremlo::frm_Graph*>();
        if (chart == nullptr) {
            window.findChild<QPushButton*>(QStringLiteral("Command8"))->click();
            if ((chart = window.findChild<bremlo::frm_Graph*>()) != nullptr) {
                chart->resize(1100, 640);
                chart->cycleWindowsBox()->setChecked(true);
            }
            return;
        }
        if (++tick % 15 != 0) return;
        if (pieces < kPieces) {
            written.write(all.mid(start + pieces * piece, piece));
            written.flush();
            ++pieces;
            return;
        }
        if (!saved) {
            settle();
            saved = framed(*chart).save(out + QStringLiteral("/chart-following.png"));
            follow->click();
        }
    });
    driver.start(100);
    follow->click();
    driver.stop();
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bremlo::useCNumbers();
    QCoreApplication::setApplicationName(QStringLiteral("Bremlo"));
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    // With --language en|nb: the windows in that language (Norwegian unless given).
    try {
        bremlo::installLanguage(bremlo::takeLanguageOption(args).value_or(bremlo::Language::Norwegian));
    } catch (const bremlo::Error& e) {
        err << e.text() << "\n";
        return 2;
    }
    // With --overlay: only the chart window with the cycles laid over each other, raw and normalised.
    const bool overlayOnly = args.removeAll(QStringLiteral("--overlay")) > 0;
    // With --follow LOGG HEL: "Følg loggen" on LOGG, which the folder followed and searched before,
    // the chart opened meanwhile, and the rest of HEL written to LOGG in pieces; the chart as it has
    // grown is saved as chart-following.png.
    const bool followOnly = args.removeAll(QStringLiteral("--follow")) > 0;
    // With "analyse", only the window Syklusanalyse of the folder's cycles, saved as UTMAPPE/FIL.
    const bool analysisOnly = args.size() == 5 && args.at(3) == QLatin1String("analyse");
    if (followOnly && args.size() == 5) return followedChart(args.at(1), args.at(2), args.at(3), args.at(4));
    if (args.size() != 3 && !analysisOnly) {
        err << "bruk: bremlo-screenshots [--language en|nb] [--overlay] PROGRAMMAPPE UTMAPPE [analyse FIL]\n"
               "       bremlo-screenshots --follow PROGRAMMAPPE UTMAPPE LOGG HEL\n";
        return 2;
    }
    const QString out = args.at(2);
    bool chartSaved = false;
    auto overlayOpener = [&](const bremlo::OverviewChart& chart, QWidget* parent) {
        bremlo::frm_Graph window(chart, parent);
        window.resize(1100, 640);
        window.overlayBox()->setChecked(true);
        window.show();
        settle();
        chartSaved = framed(window).save(out + QStringLiteral("/chart-overlay.png"));
        window.normalisedBox()->setChecked(true);
        window.cycleChoiceBox()->setCurrentIndex(1);
        window.cycleStepBox()->setValue(3);
        settle();
        chartSaved = chartSaved && framed(window).save(out + QStringLiteral("/chart-overlay-normalised.png"));
    };
    if (overlayOnly) {
        std::unique_ptr<bremlo::GuiProgram> program = bremlo::GuiProgram::start(
            args.at(1), QLocale(QLocale::NorwegianBokmal, QLocale::Norway), overlayOpener);
        if (!program) return 1;
        program->window().show();
        settle();
        program->window().findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
        program->window().findChild<QPushButton*>(QStringLiteral("Command8"))->click();
        if (!chartSaved) err << "kan ikke lagre overleggsbildene i " << out << "\n";
        return chartSaved ? 0 : 1;
    }
    auto opener = [&](const bremlo::OverviewChart& chart, QWidget* parent) {
        bremlo::frm_Graph window(chart, parent);
        // The view a scientist starts from: minutes, a logarithmic value axis, a second column.
        window.logarithmicBox()->setChecked(true);
        window.cycleWindowsBox()->setChecked(true);
        QListWidget* columns = window.columnList();
        for (int i = 0; i < columns->count(); ++i) {
            if (columns->item(i)->checkState() == Qt::Checked) continue;
            if (columns->item(i)->text() == QLatin1String("O2")) columns->item(i)->setCheckState(Qt::Checked);
        }
        window.show();
        settle();
        chartSaved = framed(window).save(out + QStringLiteral("/chart-window.png"));
    };
    std::unique_ptr<bremlo::GuiProgram> program =
        bremlo::GuiProgram::start(args.at(1), QLocale(QLocale::NorwegianBokmal, QLocale::Norway), opener);
    if (!program) return 1;
    bremlo::Form1& window = program->window();
    if (analysisOnly) {
        bremlo::Session& session = program->session();
        const bremlo::AnalysisSettings settings = bremlo::loadAnalysisSettings(session);
        auto data = bremlo::figuresAnew(session, settings);
        if (!data) return 1;
        bremlo::CycleAnalysisWindow analysis(session, std::move(*data), settings, &window);
        analysis.resize(1500, 800);
        analysis.show();
        settle();
        return framed(analysis).save(out + QLatin1Char('/') + args.at(4)) ? 0 : 1;
    }
    window.show();
    settle();
    if (!framed(window).save(out + QStringLiteral("/main-window.png"))) {
        err << "kan ikke lagre " << out << "/main-window.png\n";
        return 1;
    }

    // The open column list, its letters lined up.
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
    combo->showPopup();
    settle();
    const bool listSaved = combo->view()->window()->grab().save(out + QStringLiteral("/column-list.png"));
    combo->hidePopup();

    // The boxes as the commands show them.
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"box-file-dialog.png",
         [&] {
             window.chooseOpenFile(QStringLiteral("CSV-filer (*.CSV)|*.CSV|ASCII-eksport (*.asc)|*.asc"));
         }},
        {"box-question.png",
         [&] {
             window.askYesNo(
                 QStringLiteral("Fila /home/forsker/forsok-2012-12-03.csv består av  20 001 linjer. "
                                "Vil du starte importen?"));
         }},
        {"box-value.png", [&] { window.showMessage(QStringLiteral("1,5"), bremlo::MessageIcon::None); }},
        {"box-title.png",
         [&] {
             window.inputBox(QStringLiteral("Angi tittel"), QStringLiteral("Tittel"),
                             QStringLiteral("CO2 under adsorpsjon, sykluser fra forsøket 3. desember 2012"));
         }},
    };
    bool boxesSaved = listSaved;
    for (const auto& [name, show] : boxes) {
        bool saved = false;
        pictureNextBox(out + QLatin1Char('/') + QLatin1String(name), saved);
        show();
        boxesSaved = boxesSaved && saved;
    }

    // The cycle finder in this process, its questions answered as the user would take the offers, so
    // that the chart shows the search's threshold and runs.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* answer =
                box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
            if (answer != nullptr) answer->click();
        }
    });
    answerer.start(100);
    window.findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    window.findChild<QPushButton*>(QStringLiteral("Command7"))->click();
    answerer.stop();
    window.findChild<QPushButton*>(QStringLiteral("Command8"))->click();
    if (!chartSaved || !boxesSaved) {
        err << "kan ikke lagre alle bildene i " << out << "\n";
        return 1;
    }
    bremlo::Session& session = program->session();
    const bremlo::AnalysisSettings settings = bremlo::loadAnalysisSettings(session);
    auto data = bremlo::figuresAnew(session, settings);
    if (!data) {
        err << "ingen syklusdata i " << args.at(1) << "\n";
        return 1;
    }
    bremlo::CycleAnalysisWindow analysis(session, std::move(*data), settings, &window);
    analysis.show();
    settle();
    if (!framed(analysis).save(out + QStringLiteral("/analysis-window.png"))) {
        err << "kan ikke lagre " << out << "/analysis-window.png\n";
        return 1;
    }
    return 0;
}
