#include <gtest/gtest.h>

#include "database/i_sqlite_base.h"

TEST(SqliteQuote, Values) {
    EXPECT_EQ(TsqlBase::q(""), "''");
    EXPECT_EQ(TsqlBase::q("it's"), "'it''s'");
    EXPECT_EQ(TsqlBase::q("''"), "''''''");
    EXPECT_EQ(TsqlBase::k("it's 'x'"), "it''s ''x''");
    EXPECT_EQ(TsqlBase::dequote("plain text"), "plain text");
    EXPECT_EQ(TsqlBase::dequote("it''s ''x''"), "it's 'x'");
    EXPECT_EQ(TsqlBase::dequote(TsqlBase::k("a'''b")), "a'''b");
}

TEST(SqliteQuote, Names) {
    EXPECT_EQ(TsqlBase::quoteName("roads"), "`roads`");
    EXPECT_EQ(TsqlBase::quoteName("a`b"), "`a``b`");
    EXPECT_EQ(TsqlBase::quoteName("it's"), "`it's`");
    EXPECT_EQ(TsqlBase::quoteLiteralName("it's"), "'it''s'");
    EXPECT_EQ(TsqlBase::quoteLiteralName("newdb.'roads'"), "newdb.'roads'");
    EXPECT_TRUE(TsqlBase::isQualified("newdb.'roads'"));
    EXPECT_FALSE(TsqlBase::isQualified("my.roads"));
}
