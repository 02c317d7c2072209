// The translations: the language from "Idioma", only that language's rows,
// the texts of a window translated, and the once-only load.
#include "frame/lifetime/translations.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/lifetime/library_lifetime.h"
#include "frame/lifetime/params.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// Stores rows for three languages in Tab_Idiomas_Trad, has LoadTranslations bring one language
// into the library's translator, and reads the result through Translate or through a window made
// from this definition. The library is loaded first, because the translator is taken from it, and
// the rows and the language parameter have to be in place before LoadTranslations, which does its
// work once. Another load takes effect after the library is loaded again or the loaded mark is
// cleared.
constexpr const char* kDefinition = R"(
window TEST$TRANSLATED "Exportación de Datos"
  control 1 string "Archivo a Generar: "
  control 2 button "Cancelar" tip "Archivo a Generar:" msg "Sin traducción"
  control 3 button "Sin traducción"
end
)";

class Translations : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    load();
    XPARAM.Clear();
    ForgetParamsLoaded();
    ASSERT_NE(libraryTranslator(), nullptr);
    registerWindowDefinitions(kDefinition, "translations_test");
    addRow(1, "Cancelar", "Cancel");
    addRow(2, "Exportación de Datos", "Data Export");
    // Padded on both sides on purpose: the tests look up "Cancelar" and expect "Cancel", without
    // the blanks.
    addRow(2, "Cancelar   ", "Cancel   ");
    addRow(2, "Archivo a Generar:", "File to create:");
    addRow(3, "Cancelar", "Annuler");
  }
  void TearDown() override {
    XPARAM.Clear();
    ForgetParamsLoaded();
    unload();
    ServiceTest::TearDown();
  }

  // A failing ASSERT returns from the function it stands in, so this helper has to return void,
  // and a failure here does not by itself end the calling test.
  static void addRow(int language, std::string_view text, std::string_view translation) {
    ASSERT_EQ(SQL.EXEC("INSERT INTO Tab_Idiomas_Trad (Id_Idioma, Texto, Traduccion) VALUES (?, ?, ?)",
                       {language, text, translation}),
              0);
  }

  static void setLanguage(int32_t language) {
    ParamEntry entry;
    entry.id = "IDIOMA";
    entry.type = "INTEGER";
    entry.integerValue = language;
    // Cleared first, so that a language cached earlier in the same test cannot be the one found.
    XPARAM.Clear();
    ASSERT_TRUE(XPARAM.Add(entry));
  }
};

TEST_F(Translations, TheChosenLanguageTranslatesAWindowsCaptionAndControls) {
  setLanguage(2);
  LoadTranslations();
  EXPECT_TRUE(translationsLoaded());
  EXPECT_EQ(GLO_ID_IDIOMA, 2);
  TranslatorClass& translator = *libraryTranslator();
  EXPECT_EQ(translator.size(), 3u);  // languages 1 and 3 are left out

  Window window("TEST$TRANSLATED");
  translator.TranslateWindow(window);
  EXPECT_EQ(window.caption(), "Data Export");
  EXPECT_EQ(window.text(2), "Cancel");
  // A text without a pair stays as it was.
  EXPECT_EQ(window.text(3), "Sin traducción");
  // Tips and status texts are texts the person reads too.
  EXPECT_EQ(window.control(2).tip, "File to create:");
  EXPECT_EQ(window.control(2).msg, "Sin traducción");
  // Pairs are stored without trailing blanks; the translator matches whole texts.
  EXPECT_EQ(translator.Translate("Archivo a Generar:"), "File to create:");
}

// Both sources change after the first load, so a second reading would show: the language would
// become 3, or the translator would gain the pair for "Aceptar".
TEST_F(Translations, ASecondLoadReadsNeitherTheParameterNorTheTable) {
  setLanguage(2);
  LoadTranslations();
  const size_t loaded = libraryTranslator()->size();
  setLanguage(3);
  addRow(2, "Aceptar", "OK");
  LoadTranslations();
  EXPECT_EQ(GLO_ID_IDIOMA, 2);
  EXPECT_EQ(libraryTranslator()->size(), loaded);
  EXPECT_EQ(libraryTranslator()->Translate("Cancelar"), "Cancel");
}

TEST_F(Translations, ALibraryLoadedAgainReadsThemAgain) {
  setLanguage(2);
  LoadTranslations();
  unload();
  load();
  EXPECT_FALSE(translationsLoaded());
  setLanguage(3);
  LoadTranslations();
  EXPECT_EQ(GLO_ID_IDIOMA, 3);
  EXPECT_EQ(libraryTranslator()->Translate("Cancelar"), "Annuler");
}

// The parameter is a long but only its low byte is kept: 258 - 256 = 2, so it loads language 2.
// Language 0 has no rows, and the text comes back untranslated.
TEST_F(Translations, TheLanguageIsAByte) {
  struct Case {
    int32_t parameter;
    int32_t language;
    std::string cancel;
  } cases[] = {{0, 0, "Cancelar"}, {258, 2, "Cancel"}, {3, 3, "Annuler"}};
  for (const Case& c : cases) {
    clearTranslationsLoaded();
    // Clearing the mark lets the load run again; emptying the translator keeps the pairs of the
    // case before from answering in this one.
    libraryTranslator()->Kill();
    setLanguage(c.parameter);
    LoadTranslations();
    EXPECT_EQ(GLO_ID_IDIOMA, c.language) << c.parameter;
    EXPECT_EQ(libraryTranslator()->Translate("Cancelar"), c.cancel) << c.parameter;
  }
}

}  // namespace
}  // namespace tolv
