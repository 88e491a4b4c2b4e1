// SPDX-License-Identifier: MIT
// The seventeen enumerated field values, CPosYesNo to CPosResult2.
//
// Each class CPosX has the nested enumeration CPosX::tagX (values from 0 in
// table order, stored as a 32-bit int), the public members m_Value and
// m_strSaveData, and the interface of CPosEnum (PosEnum.h): construction from
// an enumerator or a text, copy, operator= from an enumerator or a text,
// operator tagX() (throws CGetNullData when empty), operator CString,
// GetSaveData and SetSaveData. CPosX::GetTable() lists its entries for tools.
//
// Each class's enumerators and texts are declared once, in the lists below;
// the enumerations here and the tables in the library are both made from them.
//
// Enumerator names: the text as one identifier, its words run together with
// the first letter of each raised to a capital and all other letters kept as
// written ("Does Not Apply" -> DoesNotApply, "MINILAB" -> MINILAB,
// "B&W from Color 3x5" -> BWFromColor3x5). Characters that cannot stand in a
// name are dropped, except a '.' between digits, which becomes '_'
// ("4x5.3" -> Size4x5_3). A name that would begin with a digit is led by the
// word for what the number counts: Size (print sizes), Width (paper widths),
// Film (film formats), and for "N exp" and "N Wallet" the unit itself
// ("12 exp" -> Exp12, "8 Wallet" -> Wallet8). The "N: " that leads each
// result text is left out, since N is the value ("0: Success" -> Success).
// Every catch-all entry is named Other.
#ifndef BRIVANE_POSENUMTYPES_H
#define BRIVANE_POSENUMTYPES_H

#include <brivane/Export.h>
#include <brivane/PosEnum.h>

// One list per class: X(enumerator, text), in value order; the catch-all has
// the text nullptr.

#define BRIVANE_POS_TEXTS_YESNO(X) \
  X(No, "No")                      \
  X(Yes, "Yes")

#define BRIVANE_POS_TEXTS_ORDERORIGIN(X) \
  X(REZ, "REZ")                          \
  X(MINILAB, "MINILAB")                  \
  X(KIOSK, "KIOSK")                      \
  X(INTERNET, "INTERNET")                \
  X(PIC, "PIC")

#define BRIVANE_POS_TEXTS_PRODUCTTYPE(X) \
  X(RollsPrints, "Rolls / Prints")       \
  X(Reprints, "Reprints")                \
  X(Specialty, "Specialty")              \
  X(Digital, "Digital")                  \
  X(Other, nullptr)

#define BRIVANE_POS_TEXTS_EXPOSURES(X) \
  X(Exp12, "12 exp")                   \
  X(Exp15, "15 exp")                   \
  X(Exp24, "24 exp")                   \
  X(Exp25, "25 exp")                   \
  X(Exp36, "36 exp")                   \
  X(Exp40, "40 exp")                   \
  X(DoesNotApply, "Does Not Apply")    \
  X(Other, nullptr)

#define BRIVANE_POS_TEXTS_FINISH(X) \
  X(Glossy, "Glossy")               \
  X(Matte, "Matte")                 \
  X(Canvas, "Canvas")               \
  X(Parched, "Parched")             \
  X(DoesNotApply, "Does Not Apply") \
  X(Other, nullptr)

#define BRIVANE_POS_TEXTS_PRODUCTOUTPUT(X) \
  X(Size3x5, "3x5")                        \
  X(BWFromColor3x5, "B&W from Color 3x5")  \
  X(Size4x5_3, "4x5.3")                    \
  X(Size4x6, "4x6")                        \
  X(Borders4x6, "Borders 4x6")             \
  X(BWFromColor4x6, "B&W from Color 4x6")  \
  X(Size4x7, "4x7")                        \
  X(Size4x8, "4x8")                        \
  X(Size4x10, "4x10")                      \
  X(Size4x12, "4x12")                      \
  X(Size5x7, "5x7")                        \
  X(Borders5x7, "Borders 5x7")             \
  X(Size8x10, "8x10")                      \
  X(Size8x12, "8x12")                      \
  X(Size8x18, "8x18")                      \
  X(Size8x24, "8x24")                      \
  X(Size8x36, "8x36")                      \
  X(Size11x14, "11x14")                    \
  X(Size16x20, "16x20")                    \
  X(Size18x24, "18x24")                    \
  X(Size20x30, "20x30")                    \
  X(Size24x36, "24x36")                    \
  X(APS, "APS")                            \
  X(BordersAPS, "Borders APS")             \
  X(NegOnly, "Neg Only")                   \
  X(INDEX, "INDEX")                        \
  X(IndexSheets, "Index Sheets")           \
  X(StandardCD, "Standard CD")             \
  X(PremiumCD, "Premium CD")               \
  X(ISODVD, "ISO DVD")                     \
  X(DVD, "DVD")                            \
  X(Export, "Export")                      \
  X(Wallet4Up4x6, "4Up Wallet 4x6")        \
  X(Wallet8, "8 Wallet")                   \
  X(ValuePackAZ, "Value Pack A - Z")       \
  X(GreetingCards, "Greeting Cards")       \
  X(Passport4x6, "Passport 4x6")           \
  X(Passport4Up4x6, "Passport4Up 4x6")     \
  X(Trader, "Trader")                      \
  X(PromoPrint, "PromoPrint")              \
  X(Film35mm12Exp, "35mm-12 exp")          \
  X(Film35mm24Exp, "35mm-24 exp")          \
  X(Film35mm36Exp, "35mm-36 exp")          \
  X(APS15Exp, "APS-15 exp")                \
  X(APS25Exp, "APS-25 exp")                \
  X(APS40Exp, "APS-40 exp")                \
  X(Other, nullptr)

#define BRIVANE_POS_TEXTS_ORDERSTATUS(X) \
  X(New, "New")                          \
  X(DONE, "DONE")                        \
  X(Removed, "Removed")                  \
  X(Update, "Update")                    \
  X(PROC, "PROC")                        \
  X(Completed, "Completed")

#define BRIVANE_POS_TEXTS_PAPERWIDTH(X) \
  X(Width4, "4")                        \
  X(Width5, "5")                        \
  X(Width6, "6")                        \
  X(Width8, "8")                        \
  X(Width11, "11")                      \
  X(Width14, "14")                      \
  X(Width16, "16")                      \
  X(Width18, "18")                      \
  X(Width20, "20")                      \
  X(Width24, "24")

#define BRIVANE_POS_TEXTS_PAPERFINISH(X) \
  X(Glossy, "Glossy")                    \
  X(Matte, "Matte")                      \
  X(Canvas, "Canvas")                    \
  X(Parched, "Parched")

#define BRIVANE_POS_TEXTS_MEDIA(X) \
  X(StandardCD, "Standard CD")     \
  X(PremiumCD, "Premium CD")       \
  X(ISODVD, "ISO DVD")             \
  X(DVD, "DVD")

#define BRIVANE_POS_TEXTS_PRODUCTTYPE2(X) \
  X(DAndP, "D&P")                         \
  X(Reprints, "Reprints")                 \
  X(Unknown, "Unknown")

#define BRIVANE_POS_TEXTS_PRODUCTSOURCE(X) \
  X(Film110, "110")                        \
  X(Film35mm, "35mm")                      \
  X(APS, "APS")                            \
  X(PAN, "PAN")                            \
  X(DigitalCam, "Digital Cam")             \
  X(Film110Neg, "110 Neg")                 \
  X(Film35mmNeg, "35mm Neg")               \
  X(APSNeg, "APS Neg")                     \
  X(PANNeg, "PAN Neg")                     \
  X(DoesNotApply, "Does Not Apply")        \
  X(ScanNegSlides, "Scan Neg Slides")      \
  X(Kiosk, "Kiosk")                        \
  X(ShoeBoxScanner, "Shoe Box Scanner")    \
  X(Internet, "Internet")                  \
  X(Other, nullptr)

#define BRIVANE_POS_TEXTS_RESULT(X) \
  X(Success, "0: Success")          \
  X(Other, nullptr)

#define BRIVANE_POS_TEXTS_ORDERTYPE(X) \
  X(New, "New")                        \
  X(Reorder, "Reorder")                \
  X(Delete, "Delete")                  \
  X(Developing, "Developing")          \
  X(Printing, "Printing")              \
  X(ToBeScanned, "ToBeScanned")        \
  X(Scanning, "Scanning")              \
  X(Preview, "Preview")

#define BRIVANE_POS_TEXTS_PRODUCTTYPE3(X) \
  X(Reprints, "Reprints")                 \
  X(Digital, "Digital")

#define BRIVANE_POS_TEXTS_JUDGE(X) \
  X(AUTO, "AUTO")                  \
  X(PJP, "PJP")                    \
  X(PPI, "PPI")

#define BRIVANE_POS_TEXTS_RESULT2(X)                                                 \
  X(Success, "0: Success")                                                           \
  X(MXQIsInProgramTimerMode, "1: MXQ is in program timer mode.")                     \
  X(PrintChannelDoesNotExist, "2: Print channel does not exist.")                    \
  X(FailedToSend9415HToMXQ, "3: Failed to send 9415H to MXQ.")                       \
  X(ThisOrderCheckNumberAlreadyExists, "4: This Order Check Number already exists.") \
  X(TheErrorOrAttentionIsOccurring, "5: The error or attention is occurring.")       \
  X(OtherScreensAreBeingDisplayed, "6: Other screens are being displayed.")          \
  X(Inputting, "7: Inputting")                                                       \
  X(ParameterError, "8: Parameter Error")                                            \
  X(Other, nullptr)

// Every enumeration class: X(class, enumeration type, list).
#define BRIVANE_POS_ENUM_CLASSES(X)                                       \
  X(CPosYesNo, tagYesNo, BRIVANE_POS_TEXTS_YESNO)                         \
  X(CPosOrderOrigin, tagOrderOrigin, BRIVANE_POS_TEXTS_ORDERORIGIN)       \
  X(CPosProductType, tagProductType, BRIVANE_POS_TEXTS_PRODUCTTYPE)       \
  X(CPosExposures, tagExposures, BRIVANE_POS_TEXTS_EXPOSURES)             \
  X(CPosFinish, tagFinish, BRIVANE_POS_TEXTS_FINISH)                      \
  X(CPosProductOutput, tagProductOutput, BRIVANE_POS_TEXTS_PRODUCTOUTPUT) \
  X(CPosOrderStatus, tagOrderStatus, BRIVANE_POS_TEXTS_ORDERSTATUS)       \
  X(CPosPaperWidth, tagPaperWidth, BRIVANE_POS_TEXTS_PAPERWIDTH)          \
  X(CPosPaperFinish, tagPaperFinish, BRIVANE_POS_TEXTS_PAPERFINISH)       \
  X(CPosMedia, tagMedia, BRIVANE_POS_TEXTS_MEDIA)                         \
  X(CPosProductType2, tagProductType2, BRIVANE_POS_TEXTS_PRODUCTTYPE2)    \
  X(CPosProductSource, tagProductSource, BRIVANE_POS_TEXTS_PRODUCTSOURCE) \
  X(CPosResult, tagResult, BRIVANE_POS_TEXTS_RESULT)                      \
  X(CPosOrderType, tagOrderType, BRIVANE_POS_TEXTS_ORDERTYPE)             \
  X(CPosProductType3, tagProductType3, BRIVANE_POS_TEXTS_PRODUCTTYPE3)    \
  X(CPosJudge, tagJudge, BRIVANE_POS_TEXTS_JUDGE)                         \
  X(CPosResult2, tagResult2, BRIVANE_POS_TEXTS_RESULT2)

#define BRIVANE_POS_ENUMERATOR(name, text) name,

// CPosXList holds the enumeration and the table (both reached through CPosX);
// CPosX is the value class itself. GetTable() returns a constant of the
// library and never throws.
#define BRIVANE_POS_DECLARE_ENUM(Class, Tag, Texts)        \
  struct BRIVANE_API Class##List {                         \
    enum Tag : int { Texts(BRIVANE_POS_ENUMERATOR) };      \
    typedef Tag EnumType;                                  \
    static const CPosEnumTable& GetTable();                \
  };                                                       \
  class BRIVANE_API Class : public CPosEnum<Class##List> { \
   public:                                                 \
    using CPosEnum<Class##List>::CPosEnum;                 \
    using CPosEnum<Class##List>::operator=;                \
    ~Class() override;                                     \
  };

BRIVANE_POS_ENUM_CLASSES(BRIVANE_POS_DECLARE_ENUM)

#endif  // BRIVANE_POSENUMTYPES_H
