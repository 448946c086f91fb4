/*
 * Shows a modal box with an OK button and has Qt's details button speak Norwegian. The wording
 * comes from a translator on the application object, put in place before the first box is built,
 * so that object must exist by then.
 */
#include "app/message_box.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstring>

namespace bremlo {
namespace {

// The Norwegian for the texts Qt's message box writes itself.
class NorwegianQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        // A null string means no translation here, so Qt goes on to its other translators and then
        // the source text.
        if (context == nullptr || sourceText == nullptr || std::strcmp(context, "QMessageBox") != 0)
            return QString();
        if (std::strcmp(sourceText, "Show Details...") == 0) return QStringLiteral("Vis detaljer");
        if (std::strcmp(sourceText, "Hide Details...") == 0) return QStringLiteral("Skjul detaljer");
        return QString();
    }
    // The texts sit in translate(), not in a loaded file, so the base class would call this
    // translator empty.
    bool isEmpty() const override { return false; }
};

}  // namespace

void installNorwegianQtTexts() {
    static NorwegianQtTexts* texts = [] {
        auto* t = new NorwegianQtTexts(QCoreApplication::instance());
        QCoreApplication::installTranslator(t);
        return t;
    }();
    (void)texts;
}

void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    const QString& details) {
    installNorwegianQtTexts();
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

}  // namespace bremlo
