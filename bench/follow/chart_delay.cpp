// bremlo-bench-follow-chart FOLDER LOG LINES: the main window follows LOG on a program folder whose
// working database already follows it, with "3.  Graf" open beside it, while a writer thread
// appends LINES lines to LOG, one a second; prints the p50 and p95 of the time from a line's write
// to its row in the database (the caption's count) and to the chart that holds and has painted it.
// The window waits as it always does: a watch on the file, a timer of a second behind it.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "app/gui_program.h"
#include "charts/chart_window.h"
#include "common/percentile.h"
#include "core/c_numeric.h"

namespace {

using namespace bremlo;
using bench::percentile;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Appends lines like the log's last one, each a second after the one before, one a second; keeps
// the moment each write began.
class Writer {
  public:
    Writer(const QString& file, int lines) : file_(file), lines_(lines) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = in.readAll();
        const QList<QByteArray> all = bytes.trimmed().split('\n');
        const QList<QByteArray> fields = all.last().trimmed().split(',');
        if (fields.size() < 3) return;
        const QList<QByteArray> dateTime = fields[0].split(' ');
        if (dateTime.size() != 2) return;
        time_ = QDateTime(QDate::fromString(QString::fromLatin1(dateTime[0]), QStringLiteral("yyyy/MM/dd")),
                          QTime::fromString(QString::fromLatin1(dateTime[1]), QStringLiteral("HH:mm:ss")),
                          Qt::UTC);
        milliseconds_ = fields[1].toLongLong();
        rest_ = fields.mid(2).join(',');
    }
    bool ready() const { return time_.isValid(); }

    void start() {
        thread_ = std::thread([this] { run(); });
    }
    void join() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // The moment line n (from 0) began to be written; nullopt when it has not.
    std::optional<Clock::time_point> written(std::size_t n) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (n >= written_.size()) return std::nullopt;
        return written_[n];
    }

  private:
    void run() {
        QFile out(file_);
        if (!out.open(QIODevice::Append)) return;
        Clock::time_point next = Clock::now();
        for (int i = 1; i <= lines_ && !stop_; ++i) {
            std::this_thread::sleep_until(next);
            next += std::chrono::seconds(1);
            const QByteArray line =
                time_.addSecs(i).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1() + ',' +
                QByteArray::number(milliseconds_ + 1000 * i) + ',' + rest_ + "\r\n";
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                written_.push_back(Clock::now());
            }
            out.write(line);
            out.flush();
        }
    }

    QString file_;
    int lines_;
    QDateTime time_;
    qint64 milliseconds_ = 0;
    QByteArray rest_;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<Clock::time_point> written_;
};

// Answers the program's modal boxes: LOG in the file dialog, OK or Yes in a message box.
void answerBoxes(const QString& log) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        dialog->selectFile(log);
        static_cast<QDialog*>(dialog)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QTextStream(stderr) << "boks: " << box->text() << '\n';
        QAbstractButton* b = box->button(QMessageBox::Yes);
        if (b == nullptr) b = box->button(QMessageBox::Ok);
        if (b == nullptr) b = box->escapeButton();
        if (b != nullptr)
            b->click();
        else
            box->close();
    } else {
        modal->close();
    }
}

// The count of lines a caption "Ravlin - N poster i databasen ..." gives.
qint64 captionCount(const QString& caption) {
    const qsizetype from = caption.indexOf(QLatin1String(" - "));
    const qsizetype to = caption.indexOf(QLatin1String(" poster"));
    if (from < 0 || to < from) return -1;
    QString digits;
    for (const QChar c : caption.mid(from + 3, to - from - 3))
        if (c.isDigit()) digits.append(c);
    return digits.toLongLong();
}

// Calls painted at each paint of the object it filters.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(std::function<void()> painted) : painted_(std::move(painted)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> painted_;
};

int run(const QString& folder, const QString& log, int lines) {
    std::unique_ptr<GuiProgram> program =
        GuiProgram::start(folder, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    if (!program) return 1;
    Form1& window = program->window();
    window.show();
    Writer writer(log, lines);
    if (!writer.ready()) {
        QTextStream(stderr) << "loggen har ingen linje å skrive etter\n";
        return 1;
    }
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] { answerBoxes(log); });
    boxes.start(20);

    qint64 first = -1;  // the table's lines before the first one written
    qint64 stored = 0;  // lines written and stored
    // The chart's lines of the last round (after `first`), those painted, and whether the plot
    // painted after the last round's rows were stored: its repaint may come inside the redraw,
    // before the window says it drew the round, or after it.
    qint64 pictured = 0;
    qint64 painted = 0;
    bool paintedThisRound = false;
    std::vector<double> toRow;
    std::vector<double> toChart;
    const auto delays = [&](qint64& through, qint64 now, std::vector<double>& into) {
        const Clock::time_point at = Clock::now();
        for (; through < now; ++through)
            if (const auto written = writer.written(static_cast<std::size_t>(through)))
                into.push_back(millisecondsSince(*written, at));
    };
    QObject::connect(&window, &QWidget::windowTitleChanged, [&](const QString& caption) {
        const qint64 count = captionCount(caption);
        if (first < 0 || count - first <= stored) return;
        delays(stored, count - first, toRow);
        paintedThisRound = false;
    });
    PaintWatch watch([&] {
        paintedThisRound = true;
        if (pictured > painted) delays(painted, pictured, toChart);
    });
    const auto drawn = [&](qint64 count) {
        pictured = std::max(pictured, count - first);
        if (paintedThisRound) delays(painted, pictured, toChart);
    };
    QPointer<frm_Graph> chart;
    const Clock::time_point begun = Clock::now();
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        auto* follow = window.findChild<QPushButton*>(QStringLiteral("Command12"));
        if (first < 0) {
            if (follow->text() != QLatin1String("&Stopp")) return;
            first = captionCount(window.windowTitle());
            window.findChild<QPushButton*>(QStringLiteral("Command8"))->click();
            chart = window.findChild<frm_Graph*>();
            if (!chart) {
                follow->click();
                return;
            }
            QObject::connect(chart, &frm_Graph::grownLogDrawn, drawn);
            chart->MSChart()->installEventFilter(&watch);
            writer.start();
            return;
        }
        const bool done = painted >= lines && stored >= lines;
        if (done || millisecondsSince(begun, Clock::now()) > 1000.0 * (lines + 60)) {
            step.stop();
            follow->click();
        }
    });
    step.start(50);
    QTimer::singleShot(0, [&] {
        window.findChild<QPushButton*>(QStringLiteral("Command12"))->click();
        QApplication::quit();
    });
    QApplication::exec();
    writer.join();
    QTextStream(stdout) << "lines " << lines << " at one a second, stored " << toRow.size() << ", drawn "
                        << toChart.size() << "\nwrite->row p50 " << percentile(toRow, 0.5) << " ms p95 "
                        << percentile(toRow, 0.95) << " ms\nwrite->chart p50 " << percentile(toChart, 0.5)
                        << " ms p95 " << percentile(toChart, 0.95) << " ms\n";
    return static_cast<qint64>(toChart.size()) == lines ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bremlo::useCNumbers();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "bruk: bremlo-bench-follow-chart MAPPE LOGG [LINJER]\n";
        return 2;
    }
    return run(args.at(1), args.at(2), args.size() > 3 ? args.at(3).toInt() : 120);
}
