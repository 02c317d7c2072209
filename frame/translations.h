// The screen-text translations, loaded once per library for the language of
// the system parameter "Idioma" into the library's translator.
//
// Thread safety: the once-only flag is shared; loading runs on the first
// window's thread.
#pragma once

namespace tolv {

bool translationsLoaded();
void LoadTranslations();

}  // namespace tolv
