// Window classes: which records are refused, and how windows find their class.
#include "win_fixture.h"

namespace {

using Classes = WinTest;

// One way to spoil a valid class record, applied to a fresh copy so that each case has a single
// fault.
struct Refusal {
  const char* what;
  std::function<void(WNDCLASSEXA&)> spoil;
  DWORD error;
};

TEST_F(Classes, RefusesBadRecordsWithZeroAtomAndError) {
  // Static storage starts as zeros and the fill stops one short, leaving a terminated name of 299
  // characters. Being static also lets the lambda below use it without a capture.
  static char longName[300];
  std::fill(std::begin(longName), std::end(longName) - 1, 'x');
  const Refusal cases[] = {
      {"size too small", [](WNDCLASSEXA& wc) { wc.cbSize = 48; }, ERROR_INVALID_PARAMETER},
      {"size too large", [](WNDCLASSEXA& wc) { wc.cbSize += 4; }, ERROR_INVALID_PARAMETER},
      {"size zero", [](WNDCLASSEXA& wc) { wc.cbSize = 0; }, ERROR_INVALID_PARAMETER},
      {"no procedure", [](WNDCLASSEXA& wc) { wc.lpfnWndProc = nullptr; }, ERROR_INVALID_PARAMETER},
      {"no name", [](WNDCLASSEXA& wc) { wc.lpszClassName = nullptr; }, ERROR_INVALID_PARAMETER},
      {"number for a name", [](WNDCLASSEXA& wc) { wc.lpszClassName = MAKEINTRESOURCEA(7); },
       ERROR_INVALID_PARAMETER},
      {"name over 256", [](WNDCLASSEXA& wc) { wc.lpszClassName = longName; },
       ERROR_INVALID_PARAMETER},
      {"negative extra", [](WNDCLASSEXA& wc) { wc.cbWndExtra = -1; }, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WNDCLASSEXA wc = ClassRecord();
    c.spoil(wc);
    // Cleared first, so an error left by the previous case cannot pass for this one's.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_STRNE(LastErrorText(), "");
  }
  EXPECT_EQ(RegisterClassExA(nullptr), 0);
  // None of them left a class behind.
  EXPECT_NE(Register(), 0);
}

// Names compare without regard to case, so "window_class" collides with "WINDOW_CLASS", while a
// different name gets an atom of its own.
TEST_F(Classes, NameRegisteredTwiceIsRefusedWhateverItsCase) {
  ATOM first = Register("WINDOW_CLASS");
  EXPECT_NE(first, 0);
  EXPECT_EQ(Register("WINDOW_CLASS"), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  EXPECT_EQ(Register("window_class"), 0);
  ATOM other = Register("OTHER");
  EXPECT_NE(other, 0);
  EXPECT_NE(other, first);
}

TEST_F(Classes, RecordNeedNotOutliveRegistration) {
  {
    std::string name = "TEMPORARY";
    WNDCLASSEXA wc = ClassRecord(name.c_str());
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // Nine characters replace nine, and then the string is destroyed. A class that had kept the
    // caller's pointer would no longer be found as "TEMPORARY".
    name.assign("XXXXXXXXX");
  }
  EXPECT_NE(Create(WS_POPUP, nullptr, "TEMPORARY"), nullptr);
}

// An atom is passed in place of the name pointer through MAKEINTRESOURCEA, and must lead to the
// same class as the name in either case.
TEST_F(Classes, WindowFindsItsClassByNameOrAtom) {
  ATOM atom = Register("WINDOW_CLASS");
  EXPECT_NE(Create(WS_POPUP, nullptr, "WINDOW_CLASS"), nullptr);
  EXPECT_NE(Create(WS_POPUP, nullptr, "Window_Class"), nullptr);
  EXPECT_NE(Create(WS_POPUP, nullptr, MAKEINTRESOURCEA(atom)), nullptr);

  // The fixture resets the system before each test and one class is registered here, so the next
  // atom up belongs to no class.
  const char* unknown[] = {"NO_SUCH_CLASS", nullptr, MAKEINTRESOURCEA(atom + 1)};
  for (const char* name : unknown) {
    EXPECT_EQ(Create(WS_POPUP, nullptr, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  }
}

// The second registration uses the same default name, so it would be refused as a duplicate if the
// reset had left the class in place.
TEST_F(Classes, ResetForgetsClasses) {
  ASSERT_NE(Register(), 0);
  headless::Reset();
  EXPECT_EQ(Create(), nullptr);
  EXPECT_NE(Register(), 0);
}

}  // namespace
