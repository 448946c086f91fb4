#pragma once

#include <QLocale>
#include <QString>
#include <memory>

#include "app/form1.h"
#include "core/instance_lock.h"

namespace bremlo {

class Session;

// The running window program: the folder's instance lock, the main window and its session.
class GuiProgram {
  public:
    // Starts up on a program folder: the instance lock, the configuration, the working database,
    // the column list, the caption and the settings. When the program cannot start, shows the reason
    // in a message box and returns nullptr; the main window is then never shown. Without a chart
    // opener the program's own chart window is used.
    static std::unique_ptr<GuiProgram> start(const QString& programFolder,
                                             const QLocale& locale = QLocale::system(),
                                             ChartOpener chartOpener = {});
    ~GuiProgram();

    Form1& window() { return *window_; }
    Session& session() { return *session_; }

  private:
    GuiProgram(const QString& programFolder, ChartOpener chartOpener);

    InstanceLock lock_;
    std::unique_ptr<Form1> window_;
    std::unique_ptr<Session> session_;  // uses window_, so it goes first
};

}  // namespace bremlo
