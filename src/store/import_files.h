#pragma once

#include <QString>

namespace bremlo {

class ProgramFolder;

// The files one import works on. The new database and column file are built under temporary
// names beside the working ones and renamed over them only when the whole log is in, so that an
// import that fails or is killed leaves the working database and the column file as they were.
struct ImportFiles {
    explicit ImportFiles(const ProgramFolder& folder);
    // The files of a blank run's import: "\Blindprøve.mdb" and "\Blindprøve_Kolonner.txt".
    static ImportFiles blank(const ProgramFolder& folder);

    QString templateDatabase;  // "\Template.mdb"
    QString database;          // "\Data.mdb"
    QString columns;           // "\Kolonner.txt"
    QString newDatabase;       // "\Data.mdb.import"
    QString newColumns;        // "\Kolonner.txt.import"

    // Deletes the temporaries, a killed import's leftovers included. Throws FileError.
    void removeTemporaries() const;
    // The same on a way out after a failure: what cannot be deleted now the next import removes.
    void discardTemporaries() const noexcept;
    // Put the new database and the new column file in place, each in one step. Throw FileError.
    void replaceDatabase() const;
    void replaceColumns() const;
};

// True when path is one of the files the program keeps in its folder (the databases and their
// journals, the import's temporaries, the settings, column, turning-point and lock files, the
// templates), whatever name or link reaches it.
bool isProgramFolderFile(const ProgramFolder& folder, const QString& path);

// Renames from over to in one step, replacing to. Throws FileError.
void replaceFile(const QString& from, const QString& to);
// Flushes a file's content to the disk. Throws FileError.
void syncFile(const QString& path);
// Starts writing a file's content to the disk without waiting, so that a later syncFile waits less.
void startWriteBack(const QString& path) noexcept;

}  // namespace bremlo
