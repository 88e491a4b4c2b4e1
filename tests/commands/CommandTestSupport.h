// SPDX-License-Identifier: MIT
// Helpers for tests of command classes: commands made from body text and
// commands written back to text.
#ifndef BRIVANE_TESTS_COMMANDTESTSUPPORT_H
#define BRIVANE_TESTS_COMMANDTESTSUPPORT_H

#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brivane_test {

template <class T>
using Owned = CPosCommandPtr<T>;

// A new empty command of class T from the factory.
template <class T>
Owned<T> Make() {
  return Owned<T>(static_cast<T*>(PosCommandCreate(T::GetClassTypeS())));
}

// A command of class T read from `body` framed by T's tag.
template <class T>
Owned<T> Parse(const std::string& body) {
  const std::string text = std::string(T::GetTagKeyS()) + "#" + body + T::GetTagKeyS() + "\r\n";
  int offset = 0;
  CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
  EXPECT_NE(command, nullptr) << text;
  if (command) {
    EXPECT_EQ(command->GetClassType(), T::GetClassTypeS());
  }
  return Owned<T>(static_cast<T*>(command));
}

// The command's text as SaveMem writes it, without the NUL.
inline std::string Text(CPosCommandBase& command) {
  std::string text(static_cast<size_t>(command.SaveMem(nullptr, 0)), '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(text.size()));
  text.pop_back();
  return text;
}

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_COMMANDTESTSUPPORT_H
