#include "common/ini_file.h"

#include "support/plain/temp_dir.h"

#include <gtest/gtest.h>

using dorvanel::common::TIniFile;

TEST(IniFile, SectionsAndKeysIgnoreCaseAndValuesLoseBlanksAndQuotes) {
    const TIniFile ini = TIniFile::FromText(
        "; comment\r\n[Services]\r\n  SuggestionHost =  127.0.0.1:8080  \r\nGoogleHost=\"quoted host\"\n"
        "[Other]\nGoogleHost=other\nnoequals\n");
    EXPECT_EQ(ini.ReadString("services", "SUGGESTIONHOST", "d"), "127.0.0.1:8080");
    EXPECT_EQ(ini.ReadString("Services", "GoogleHost", "d"), "quoted host");
    EXPECT_EQ(ini.ReadString("Other", "googlehost", "d"), "other");
    EXPECT_EQ(ini.ReadString("Services", "MsnHost", "default"), "default");
    EXPECT_EQ(ini.ReadString("Missing", "GoogleHost", "default"), "default");
}

TEST(IniFile, AValueHoldingEqualsSignsKeepsThemAll) {
    // The first "=" of a line ends the key; every later one belongs to the value.
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    for (const Case& c : {
             Case{"Proxy=http://user:pa=ss@127.0.0.1:3128/", "Proxy", "http://user:pa=ss@127.0.0.1:3128/"},
             Case{"Banner1URL = http://h.test/?a=1&b=2 ", "Banner1URL", "http://h.test/?a=1&b=2"},
             Case{"k==", "k", "="},
             Case{"k= =x= ", "k", "=x="},
             Case{"k=\"a=b\"", "k", "a=b"},
         }) {
        const TIniFile ini = TIniFile::FromText(std::string("[S]\n") + c.line + "\n");
        EXPECT_EQ(ini.ReadString("S", c.key, "missing"), c.value) << c.line;
    }
}

TEST(IniFile, LongValuesAreCutAndHostileTextIsHarmless) {
    const std::string text = "[S]\nk=" + std::string(5000, 'x') + "\n[unclosed\nk2=v\n=\n[]\n\0bin=1";
    const TIniFile ini = TIniFile::FromText(text);
    EXPECT_EQ(ini.ReadString("S", "k", "").size(), TIniFile::kMaxValueLength);
    EXPECT_EQ(ini.ReadString("unclosed", "k2", ""), "v");
}

TEST(IniFile, MissingFileReadsEmpty) {
    dorvanel::test::TempDir dir;
    const TIniFile ini(dir.file("dbservices.dat"));
    EXPECT_EQ(ini.ReadString("Services", "GoogleHost", "www.google.com"), "www.google.com");
}
