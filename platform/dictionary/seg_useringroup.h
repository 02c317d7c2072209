// Security and audit: the table Seg_UserInGroup.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_SEG_USERINGROUP) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_SEG_USERINGROUP
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(SEG_USERINGROUP, "Seg_UserInGroup", SUIG)
  TOLV_SHORT(UserNo)
  TOLV_SHORT(UGrpNo)
  // named here
  TOLV_KEY(PORID, UNIQUE, UserNo, UGrpNo)
TOLV_END_TABLE(SEG_USERINGROUP)

#include "platform/dictionary/table_end.h"
#endif
