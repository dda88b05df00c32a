// A panel that renews its texts for the language `dil` when the main screen
// opens it (the device-account form `unickayit` does, through `dildeg`).
#pragma once

namespace shell {

class LanguageForm {
 public:
  virtual ~LanguageForm() = default;
  virtual void dildeg() = 0;
};

}  // namespace shell
