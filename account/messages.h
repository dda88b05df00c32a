// Every text the account forms show, in both languages: the messages of the
// banners and the captions of the labels. A form picks the one of root `dil`
// at the moment it shows it.
#pragma once

#include <string>

namespace account {

struct Text {
  const char* trk;
  const char* eng;
  const char* in(bool english) const { return english ? eng : trk; }
};

enum class Message {
  NoConnection,
  EmptyForm,
  PasswordsDiffer,
  RegistrationRefused,
  NicknameTaken,
  LoginRefused,
  Saved
};

const Text& message(Message m);

// Labels of the form pages.
namespace labels {
inline constexpr Text metin{"ADINIZI YADA TAKMA ADINIZI GİRİN...", "ENTER YOUR NAME OR A NİCKNAME..."};
inline constexpr Text kuladgir{"TAKMA AD:", "NICK NAME:"};
inline constexpr Text password{"ŞİFRE:", "PASSWORD:"};
inline constexpr Text cpassword{"ŞİFRE \n tekrar:", "Confirm \n PASSWORD:"};
inline constexpr Text newNickname{"BİR TAKMA AD BELİRLEYİN:", "WRITE A NICKNAME FOR YOURSELF"};
inline constexpr Text savedNickname{"DAHA ÖNCE KAYITLI TAKMA ADINIZLA GİRİNİZ.", "ENTER WITH A NICKNAME SAVED BEFORE"};
}  // namespace labels

}  // namespace account
