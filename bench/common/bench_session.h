#pragma once

// The program as the benchmarks start it: a session on a prepared program folder, Norwegian
// regional settings, the boxes' texts collected.

#include <QLocale>
#include <QStringList>

#include "common/plain_scan.h"
#include "core/config.h"
#include "core/regional.h"
#include "core/scripted_window.h"
#include "store/session.h"

namespace bremlo::bench {

class BenchSession {
  public:
    // Starts up on folder; throws Error as the program's start-up does.
    explicit BenchSession(const QString& folder)
        : window([this](const QString& line) { messages.append(line); }),
          session(folder, Config::loadOrCreate(folder),
                  Regional(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)), window) {
        session.startUp();
        window.clearTranscript();
        messages.clear();
    }

    // The plain scan's seconds once the database file's pages are in the system's cache.
    double warmScanSeconds() {
        plainScanSeconds(session.connection());
        return plainScanSeconds(session.connection());
    }

    QStringList messages;
    ScriptedWindow window;
    Session session;
};

}  // namespace bremlo::bench
