// Quiets one table manager for the span of a scope: its failures are not
// reported (the caller tells the user in its own words), and its error
// handler is given back when the scope ends.
//
// Thread safety: table managers are per thread, and so is this object.
#pragma once

#include "platform/datalib.h"

namespace tolv {

class SilentErrors : public ErrorSink {
 public:
  explicit SilentErrors(TableManager& manager)
      : manager_(manager),
        previous_(&manager.Errors() == &defaultErrorSink() ? nullptr : &manager.Errors()) {
    manager_.SetErrors(this);
  }
  ~SilentErrors() override { manager_.SetErrors(previous_); }
  SilentErrors(const SilentErrors&) = delete;
  SilentErrors& operator=(const SilentErrors&) = delete;

  void reportDataError(const DataError&) override {}

 private:
  TableManager& manager_;
  ErrorSink* previous_;  // nullptr: the manager had none bound and used the default
};

}  // namespace tolv
