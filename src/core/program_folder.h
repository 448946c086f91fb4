#pragma once

#include <QString>

namespace bremlo {

// The folder the program works in. A file name is the folder joined with a name that begins with a
// backslash ("\Oppsett.txt", "\Data_Bearbeidet\"); every part of it is matched against the existing
// entries without regard to letter case, so "\SnuPunkter.txt" and "\Snupunkter.txt" reach one file.
class ProgramFolder {
  public:
    explicit ProgramFolder(const QString& path);

    const QString& path() const { return path_; }
    QString file(const QString& name) const;

  private:
    QString path_;
};

// Where the program works: the executable's folder when it holds "Template.mdb" (a ready program
// folder), otherwise the per-user data folder, seeded from the installed share folder.
QString locateProgramFolder(const QString& executableFolder);

}  // namespace bremlo
