// The screen-text translations, loaded once per library for the language of
// the system parameter "Idioma" into the library's translator.
//
// Thread safety: the once-only flag is shared and atomic; it is set before
// the loading, so a window on another thread does not wait for it.
#pragma once

namespace tolv {

bool translationsLoaded();
// Reads "Idioma" into GLO_ID_IDIOMA and, for a language other than 0, adds
// its pairs of TAB_IDIOMAS_TRAD to libraryTranslator(); only the first call
// of the library's lifetime does anything.
void LoadTranslations();
// Back to "not loaded": the library's load hook calls it, so that a library
// loaded again reads its translations again.
void clearTranslationsLoaded();

}  // namespace tolv
