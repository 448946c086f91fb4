#pragma once

// What the single-cycle and the combined export share: the opening checks and questions, the
// settings fields read as numbers, the turning-point list, the run windows and the line counter.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "core/civil_time.h"
#include "core/error.h"
#include "core/program_files.h"
#include "core/window_port.h"
#include "export/workbook/workbook.h"
#include "store/session.h"

namespace bremlo {

// A failure of an export run that is not the database's or the workbook's: a settings field that is
// no number, a missing or unreadable turning point, a window outside the calendar, too many rows.
class ExportError : public Error {
  public:
    using Error::Error;
};

inline constexpr char kExportFailedText[] =
    "Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.";
inline constexpr char kFirstLineTimeQuery[] =
    "Select DatoTid from Datalinjer where ID = (Select Min(ID) from Datalinjer)";

enum class ExportKind { SingleCycle, Combined };

// True when a folder of that path exists.
bool MappeFinnes(const QString& path);

// What the opening steps hand on to the command's own work.
struct ExportStart {
    QStringList turningPoints;  // entry k - 1 belongs to cycle k
    QString baseName;
};

// The opening steps in their order: turning-point file, data, output folder, run-count question,
// the combined template (when templateName is given), base file name. Returns the outcome when the
// command ends there; throws on failures (the caller's failure path).
std::variant<ExportStart, Outcome> beginExport(Session& session, ExportKind kind,
                                               const QString& templateName = {});

// Runs a command body through the exports' one failure path: any failure shows the fixed message.
// The body's BusyPointer is cleared by the unwinding before the message shows.
Outcome runExport(Session& session, const std::function<Outcome()>& body);

// A settings field read now as a number by the regional settings; throws ExportError when it is none.
double fieldNumber(Session& session, Field field);
// A number as a 16-bit whole number, rounded half to even; throws ExportError outside the range.
int wholeNumber16(double value);
// The last cycle: Text6 read now as a 16-bit whole number.
int lastCycle(Session& session);

// Entry run - 1 of the turning-point list as a date-time; throws ExportError when missing or unreadable.
DateTime turningPoint(const Session& session, const QStringList& turningPoints, int run);
// t moved by a number of minutes, exact to the second (minutes × 60 rounded half to even).
DateTime addMinutesExact(DateTime t, double minutes);
// The time key of t; throws ExportError for a time outside the years 0 to 9999.
QString windowKey(DateTime t);

enum class WindowStart { Excluded, Included };
// All lines with start < (or <=) time <= end, in ascending ID, by the time-key index.
QString windowQuery(DateTime start, DateTime end, WindowStart startRule);

// The Norwegian text that refuses a typed base file name, or nullopt when it can name a file in the
// output folder together with the longest suffix the export adds to it.
std::optional<QString> baseNameProblem(const QString& baseName, const QString& longestSuffix);
// The output folder's file of that name.
QString outputFile(const Session& session, const QString& fileName);

// A column of the log as the column list names it: its sheet column (C = 3) and its heading.
struct LogColumn {
    int column = 0;
    QString heading;
};
std::vector<LogColumn> logColumns(Session& session);

// Column B of a filled data sheet as the templates' formula computes it from column A's texts
// ("yyyy/mm/dd  hh:mm:ss", read by character positions): `offset` plus the minutes since the first
// row; kNoValue for a text that is no such time.
xlsx::ColumnValues minuteColumn(const std::vector<QString>& texts, double offset);

// The runs an export passed over, each with its reason.
class SkippedRuns {
  public:
    // Run `run`, whose turning point is `turningPoint`, has no lines in its window.
    void add(int run, DateTime turningPoint);
    bool empty() const { return withoutTurningPoint_.empty() && emptyWindow_.empty(); }
    // The message after the export's closing text: how many of the `asked` runs were passed over
    // and why; empty when none was.
    QString text(int asked) const;

  private:
    std::vector<int> withoutTurningPoint_;  // the finder gives a run of one line no turning point
    std::vector<int> emptyWindow_;
};

// "row (Run n)", the line counter's text.
QString lineCounterText(qint64 row, int run);

// Keeps the window live while lines are written: processes its events and updates the line counter
// about every 50 ms instead of after every line, which would cost more than the writing itself.
class LinePacer {
  public:
    explicit LinePacer(WindowPort& window);
    void lineWritten(qint64 nextRow, int run);
    // The counter shows the final row of the run.
    void finish(qint64 nextRow, int run);

  private:
    WindowPort& window_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
};

}  // namespace bremlo
