// The blocks the import keeps beside the lines: the same as a walk of the stored lines finds, kept
// current by appends, dropped by every other change.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "store/database.h"
#include "store/import_fixture.h"
#include "store/line_blocks.h"
#include "store/schema.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace bremlo {

auto fieldsOf(const BlockLine& l) {
    return std::tuple(l.id, l.time, l.value);
}

bool operator==(const LineBlock& a, const LineBlock& b) {
    const auto positive = [](const LineBlock& x) {
        return x.smallestPositive ? std::optional(fieldsOf(*x.smallestPositive)) : std::nullopt;
    };
    const bool counted = a.count > 0;
    return a.firstId == b.firstId && a.lastId == b.lastId && a.count == b.count &&
           (!counted ||
            (a.earliest == b.earliest && a.latest == b.latest &&
             fieldsOf(a.smallest) == fieldsOf(b.smallest) && fieldsOf(a.largest) == fieldsOf(b.largest))) &&
           positive(a) == positive(b) && a.nonPositive == b.nonPositive && a.positiveZero == b.positiveZero &&
           a.negativeZero == b.negativeZero && a.odd == b.odd;
}

std::ostream& operator<<(std::ostream& out, const LineBlock& b) {
    return out << "[" << b.firstId << ".." << b.lastId << " n=" << b.count << " t=" << b.earliest << ".."
               << b.latest << " min=" << b.smallest.value << "@" << b.smallest.id
               << " max=" << b.largest.value << "@" << b.largest.id
               << " pos=" << (b.smallestPositive ? b.smallestPositive->value : -1) << " np=" << b.nonPositive
               << " z=" << b.positiveZero << b.negativeZero << " odd=" << b.odd << "]";
}

}  // namespace bremlo

namespace {

// The blocks of column C as they stand, level by level, equal those that keeping them anew gives.
void expectBlocksAsKeptAnew(Connection& connection, const BlockSizes& sizes) {
    std::vector<std::vector<LineBlock>> extended;
    for (int level = 0; level < sizes.levels; ++level)
        extended.push_back(keptLineBlocks(connection, QStringLiteral("C"), level).value().blocks);
    keepLineBlocks(connection, sizes);
    for (int level = 0; level < sizes.levels; ++level)
        EXPECT_EQ(extended[static_cast<std::size_t>(level)],
                  keptLineBlocks(connection, QStringLiteral("C"), level).value().blocks);
}

// 700 lines two seconds apart over three columns: dips, zeros of both signs, negative values, a
// time running back, and lines with fewer values.
QByteArray blockLog() {
    QByteArray log = "Tid,ms,CO2,N2,H2O,\r\n";
    for (int i = 0; i < 700; ++i) {
        const int second = i == 400 ? 10 : 2 * i;
        const QByteArray time = QStringLiteral("2012/12/03 %1:%2:%3")
                                    .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(second % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        const QByteArray c = QByteArray::number((i * 37) % 101 - 20);
        const QByteArray d = i % 97 == 3   ? "-0"
                             : i % 89 == 5 ? "0"
                                           : QByteArray::number(1.5 + (i % 13) * 0.25);
        const QByteArray e = QByteArray::number(-(i % 7) * 1e-12);
        log += time + ",5," + c +
               (i % 50 == 7 ? QByteArray(",") : "," + d + (i % 3 == 0 ? "," : "," + e + ",")) + "\r\n";
    }
    return log;
}

constexpr BlockSizes kSizes{};

std::vector<std::vector<LineBlock>> keptLevels(Connection& connection, const QString& letter) {
    std::vector<std::vector<LineBlock>> levels;
    for (int level = 0; level < kSizes.levels; ++level) {
        const std::optional<KeptBlocks> kept = keptLineBlocks(connection, letter, level);
        if (!kept) return {};
        EXPECT_EQ(kept->size, kSizes.size(level));
        // The rows' count leaves out at most the last block, the one kept apart.
        const std::int64_t inRows = keptRowBlockCount(connection, letter, level);
        const auto all = static_cast<std::int64_t>(kept->blocks.size());
        EXPECT_TRUE(inRows == all || inRows == all - 1) << inRows << " of " << all;
        levels.push_back(kept->blocks);
    }
    return levels;
}

TEST_F(Import, KeepsTheBlocksAWalkOfTheStoredLinesFinds) {
    ASSERT_EQ(run(writeLog(blockLog())), Outcome::Done);
    Connection& connection = program.session->connection();
    std::vector<std::vector<std::vector<LineBlock>>> imported;
    for (const char* letter : {"C", "D", "E"})
        imported.push_back(keptLevels(connection, QLatin1String(letter)));
    ASSERT_EQ(imported[0].size(), static_cast<std::size_t>(kSizes.levels));
    EXPECT_EQ(imported[0][0].size(), 3u);  // 700 lines in blocks of 256
    EXPECT_EQ(imported[0][0][2].lastId, 700);
    // Columns that no line fills are not kept.
    EXPECT_FALSE(keptLineBlocks(connection, QStringLiteral("F")));

    keepLineBlocks(connection, kSizes);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(keptLevels(connection, QLatin1String(kValueColumns[c])),
                  imported[static_cast<std::size_t>(c)]);
    }
}

// A column that no line fills until lines past a few blocks of every size but the coarsest.
TEST_F(Import, AColumnFilledLateKeepsTheBlocksAWalkFinds) {
    QByteArray log = "Tid,ms,CO2,N2,\r\n";
    for (int i = 0; i < 2300; ++i)
        log += QStringLiteral("2012/12/03 %1:%2:%3,5,%4%5,\r\n")
                   .arg(10 + i / 3600, 2, 10, QLatin1Char('0'))
                   .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg((i * 37) % 101 - 20)
                   .arg(i < 2100 ? QString() : QStringLiteral(",%1").arg(i % 7))
                   .toLatin1();
    ASSERT_EQ(run(writeLog(log)), Outcome::Done);
    Connection& connection = program.session->connection();
    const auto imported = keptLevels(connection, QStringLiteral("D"));
    ASSERT_EQ(imported.size(), static_cast<std::size_t>(kSizes.levels));
    EXPECT_EQ(imported[0][7].count, 0);
    EXPECT_EQ(imported[0][8].count, 200);
    keepLineBlocks(connection, kSizes);
    EXPECT_EQ(keptLevels(connection, QStringLiteral("D")), imported);
}

TEST_F(Import, KeptBlocksFollowAppendsAndDropForEveryOtherChange) {
    Connection& connection = program.session->connection();
    const BlockSizes small{2, 2, 3};
    const struct {
        const char* change;
        bool kept;
    } cases[] = {
        {"Update DataLinjer set C = 4 where ID = 3", false},
        {"Update DataLinjer set DatoTid = DatoTid + 1 where ID = 1", false},
        {"Delete from DataLinjer where ID = 5", false},
        {"Delete from DataLinjer where ID = (Select Max(ID) from DataLinjer)", false},
        {"Insert into DataLinjer (ID, DatoTid, C) values (0, 1, 5)", false},
        {"Insert into DataLinjer (DatoTid, C) values (1, 5)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_EQ(run(writeLog("Tid,ms,CO2,\r\n2012/12/03 10:15:30,5,1,\r\n2012/12/03 10:15:31,5,2,\r\n"
                               "2012/12/03 10:15:32,5,3,\r\n2012/12/03 10:15:33,5,0,\r\n"
                               "2012/12/03 10:15:34,5,-1,\r\n")),
                  Outcome::Done);
        keepLineBlocks(connection, small);
        ASSERT_TRUE(keptLineBlocks(connection, QStringLiteral("C")));
        connection.execute(QLatin1String(c.change));
        EXPECT_FALSE(keptLineBlocks(connection, QStringLiteral("C")));
        extendLineBlocks(connection, small);
        expectBlocksAsKeptAnew(connection, small);
    }
    // Appends up to many blocks, each kept current as it comes, then more blocks than a row of the
    // kept table holds at once.
    const auto append = [&](int from, int count) {
        connection.execute(QStringLiteral("BEGIN"));
        for (int i = from; i < from + count; ++i)
            connection.execute(QStringLiteral("Insert into DataLinjer (DatoTid, C) values (%1, %2)")
                                   .arg(at(2012, 12, 3, 11, 0, 0).seconds() + i)
                                   .arg((i * 7) % 11 - 3));
        connection.execute(QStringLiteral("COMMIT"));
        extendLineBlocks(connection);
    };
    for (int i = 0; i < 40; ++i) append(i, 1);
    append(40, 600);
    expectBlocksAsKeptAnew(connection, small);
}

// The kept tables as text: every row of blocks, the last blocks, the reach and the triggers.
QStringList keptTables(Connection& connection) {
    QStringList rows;
    for (const char* query :
         {"Select Kolonne || ' ' || Storrelse || ' ' || ForsteID || ' ' || hex(Blokker) from "
          "DataLinjer_Blokker "
          "order by Kolonne, Storrelse, ForsteID",
          "Select Kolonne || ' ' || Storrelse || ' ' || ForsteID || ' ' || hex(Blokk) from "
          "DataLinjer_SisteBlokk "
          "order by Kolonne, Storrelse",
          "Select ForsteID || ' ' || SisteID || ' ' || Kolonner from DataLinjer_Blokkdekning",
          "Select name || ' ' || sql from sqlite_master where type = 'trigger' order by name"})
        for (RecordSet rs = connection.openRecordSet(QLatin1String(query)); !rs.eof(); rs.moveNext())
            rows << rs.value(0).toText();
    return rows;
}

// Turns the kept blocks into those of a database kept before the last blocks stood apart: each last
// block at the end of its column's last row (a row of its own when that row is full), no table of
// last blocks, and the triggers of then. Checked against what such a build writes.
void keepAsBefore(Connection& connection) {
    connection.execute(QStringLiteral(
        "Insert into DataLinjer_Blokker (Kolonne, Storrelse, ForsteID, Blokker) Select s.Kolonne, "
        "s.Storrelse, "
        "s.ForsteID, s.Blokk from DataLinjer_SisteBlokk s where coalesce((Select length(b.Blokker) from "
        "DataLinjer_Blokker b where b.Kolonne = s.Kolonne and b.Storrelse = s.Storrelse order by b.ForsteID "
        "desc limit 1), 32768) = 32768;"
        "Update DataLinjer_Blokker set Blokker = Blokker || (Select s.Blokk from DataLinjer_SisteBlokk s "
        "where "
        "s.Kolonne = DataLinjer_Blokker.Kolonne and s.Storrelse = DataLinjer_Blokker.Storrelse) where "
        "ForsteID = (Select max(b.ForsteID) from DataLinjer_Blokker b where b.Kolonne = "
        "DataLinjer_Blokker.Kolonne and b.Storrelse = DataLinjer_Blokker.Storrelse) and ForsteID < (Select "
        "s.ForsteID from DataLinjer_SisteBlokk s where s.Kolonne = DataLinjer_Blokker.Kolonne and "
        "s.Storrelse "
        "= DataLinjer_Blokker.Storrelse);"
        "DROP TRIGGER DataLinjer_Blokker_Slettet; DROP TRIGGER DataLinjer_Blokker_Endret; DROP TRIGGER "
        "DataLinjer_Blokker_Innimellom; DROP TABLE DataLinjer_SisteBlokk;"
        "CREATE TRIGGER DataLinjer_Blokker_Slettet AFTER DELETE ON DataLinjer BEGIN Delete from "
        "DataLinjer_Blokkdekning; Delete from DataLinjer_Blokker; END;"
        "CREATE TRIGGER DataLinjer_Blokker_Endret AFTER UPDATE ON DataLinjer BEGIN Delete from "
        "DataLinjer_Blokkdekning; Delete from DataLinjer_Blokker; END;"
        "CREATE TRIGGER DataLinjer_Blokker_Innimellom AFTER INSERT ON DataLinjer WHEN NEW.ID <= (Select "
        "SisteID from DataLinjer_Blokkdekning) BEGIN Delete from DataLinjer_Blokkdekning; Delete from "
        "DataLinjer_Blokker; END;"));
}

void appendLines(Connection& connection, int from, int count) {
    connection.execute(QStringLiteral("BEGIN"));
    for (int i = from; i < from + count; ++i)
        connection.execute(QStringLiteral("Insert into DataLinjer (DatoTid, C, D) values (%1, %2, %3)")
                               .arg(at(2012, 12, 3, 11, 0, 0).seconds() + i)
                               .arg((i * 7) % 11 - 3)
                               .arg((i * 5) % 13));
    connection.execute(QStringLiteral("COMMIT"));
}

// Blocks kept by an older build read as they were kept, and the first append leaves them as keeping
// them anew does. With two lines to a block, 512 lines fill a row of the finest exactly and 513 start
// the next with the last block.
TEST_F(Import, BlocksKeptByAnOlderBuildReadAsKeptAndGoOnAsKeptAnew) {
    Connection& connection = program.session->connection();
    const BlockSizes small{2, 2, 3};
    for (const int lines : {512, 513, 1100}) {
        SCOPED_TRACE(lines);
        ASSERT_EQ(run(writeLog("Tid,ms,CO2,N2,\r\n2012/12/03 10:15:30,5,1,2,\r\n")), Outcome::Done);
        appendLines(connection, 0, lines - 1);
        keepLineBlocks(connection, small);
        std::vector<std::vector<LineBlock>> kept;
        for (int level = 0; level < small.levels; ++level)
            kept.push_back(keptLineBlocks(connection, QStringLiteral("D"), level).value().blocks);
        keepAsBefore(connection);
        for (int level = 0; level < small.levels; ++level)
            EXPECT_EQ(keptLineBlocks(connection, QStringLiteral("D"), level).value().blocks,
                      kept[static_cast<std::size_t>(level)]);

        appendLines(connection, lines, 1);
        extendLineBlocks(connection, small);
        const QStringList extended = keptTables(connection);
        keepLineBlocks(connection, small);
        EXPECT_EQ(extended, keptTables(connection));
        connection.execute(QStringLiteral("Delete from DataLinjer where ID = 3"));
        EXPECT_FALSE(keptLineBlocks(connection, QStringLiteral("C")));
    }
}

TEST_F(Import, ADatabaseWithoutKeptBlocksHasNone) {
    insertLines(program.session->connection(), {{at(2012, 1, 1, 0, 0, 0), {1.0}, {}}});
    EXPECT_FALSE(keptLineBlocks(program.session->connection(), QStringLiteral("C")));
    EXPECT_EQ(keptRowBlockCount(program.session->connection(), QStringLiteral("C"), 0), 0);
}

}  // namespace
