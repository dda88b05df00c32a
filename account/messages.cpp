/*
 * Keeps the banner texts in one table, Turkish first and English second, and hands out references
 * that stay valid because the table is static.
 */
#include "account/messages.h"

namespace account {

const Text& message(Message m) {
  static const Text table[] = {
      {"KAYIT veya GİRİŞ İÇİN İNTERNETE BAĞLI OLMALISINIZ...", "DEVİCE NOT CONNECT TO INTERNET!!!"},
      {"FORMDA BOŞLUK BIRAKMAYINIZ...", "FILL THE WRITE BOXES!!"},
      {"ŞİFRELERİNİZ UYUŞMUYOR...", "PASSWORDS NOT SAME!!"},
      {"KAYDINIZI ALAMADIK.LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ...", "THERE WAS AN ERROR.TRY AGAIN..."},
      {"KULLANICI ADINIZ DAHA ÖNCE KAYDEDİLMİŞ...", "THIS NICKNAME ALREADY TAKEN..."},
      {"LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ...", "USER NAME OR PASSWORD WRONG.TRY AGAIN..."},
      {"SKORUNUZ VE BİLGİLERİNİZ KAYDEDİLMİŞTİR.", "YOUR SCORE AND YOUR DATAS SAVED..."},
  };
  // Row order must match enum Message: EmptyForm is 1 and picks the second row.
  return table[int(m)];
}

}  // namespace account
