// The screen-text translations: the pairs of the language named by the
// parameter "Idioma", handed once per library to the library's translator.
#include "frame/lifetime/translations.h"

#include <atomic>

#include "frame/lifetime/library_lifetime.h"
#include "frame/lifetime/params.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/tab_idiomas_trad.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

// Shared by every thread. It is set before the pairs are read, so a window
// that initialises on another thread meanwhile goes on without waiting.
std::atomic<bool> gTranslationsLoaded{false};

}  // namespace

bool translationsLoaded() { return gTranslationsLoaded.load(); }

void clearTranslationsLoaded() { gTranslationsLoaded.store(false); }

void LoadTranslations() {
  if (gTranslationsLoaded.exchange(true)) return;
  // A number beyond a byte keeps its low 8 bits, as the language is a BYTE.
  GLO_ID_IDIOMA = toByte(GetParam("Idioma").asLong());
  const uint8_t language = static_cast<uint8_t>(GLO_ID_IDIOMA);
  if (language == 0) return;
  TranslatorClass* translator = libraryTranslator();
  if (translator == nullptr) return;
  if (ACCESS_TAB_IDIOMAS_TRAD.Open() != 0) return;
  ACCESS_TAB_IDIOMAS_TRAD.UseFile();
  ACCESS_TAB_IDIOMAS_TRAD.Clear();
  TIDT.Id_Idioma = language;
  if (ACCESS_TAB_IDIOMAS_TRAD.SetFrom(TAB_IDIOMAS_TRAD_Record::PorId) == 0) {
    // The key orders the rows by language first: the language's rows come
    // together, and the first row of another one ends them.
    while (ACCESS_TAB_IDIOMAS_TRAD.Next() == 0 && TIDT.Id_Idioma == language) {
      translator->AddTranslation(clip(TIDT.Texto), clip(TIDT.Traduccion));
    }
  }
  ACCESS_TAB_IDIOMAS_TRAD.Close();
}

}  // namespace tolv
