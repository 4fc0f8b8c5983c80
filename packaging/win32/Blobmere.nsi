; The Windows installer of Blobmere, made with makensis on Linux by the
; Windows build (packaging/win32/CMakeLists.txt passes VERSION, SCR, LICENCES
; and OUTFILE, and SIGN: the signing helper, tools/sign-windows.sh, which
; signs the uninstaller before it is packed and the installer once it is
; written when a certificate is given, and does nothing otherwise). It puts Blobmere.scr into the 64-bit system folder, where the
; Screen Saver Settings list it, and beside the uninstaller the licences that
; go with it: Blobmere's, the notice of the shader its scene follows, the
; LGPL 3 and GPL 3 of the Qt linked into it, and the notices of the third-
; party code in that Qt (LICENCES/Qt). It writes the "Apps & features" entry
; and, when not silent, shows Blobmere's licence first and opens the Screen
; Saver Settings with Blobmere selected (the user's SCRNSAVE.EXE naming it)
; at the end. /S installs and
; uninstalls silently. Its pages speak the user's Windows language where it
; is one of Blobmere's, English otherwise.
;
; Over an installed Blobmere of any version it installs where that one is and
; rewrites its one entry. A running Blobmere.scr (the saver, or a preview the
; Screen Saver Settings started) cannot be replaced or removed: both end the
; copies that run first, and what still cannot go is renamed out of the way
; and removed at the next start.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer: two builds of one commit give the same bytes.
SetDateSave off
RequestExecutionLevel admin
ManifestSupportedOS all
; The common controls of version 6, from Windows' side-by-side store: a
; COMCTL32.dll beside the downloaded installer is not taken for them. (NSIS
; itself restricts its later loads to the system folder.)
XPStyle on

!ifdef SIGN
!uninstfinalize 'sh "${SIGN}" "%1"' = 0
!finalize 'sh "${SIGN}" "%1"' = 0
!endif

!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Blobmere"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SAVER "$WINDIR\System32\Blobmere.scr"

Name "Blobmere"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Blobmere"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Blobmere"
VIAddVersionKey "FileDescription" "Blobmere screen saver setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "The Blobmere developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Blobmere developers"

; NSIS's own texts in each language Blobmere speaks; it shows the one of the
; user's Windows language (GetUserDefaultUILanguage), else English, the
; first loaded.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Arabic.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Czech.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Spanish.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Hebrew.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Italian.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Japanese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Korean.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Dutch.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Polish.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\PortugueseBR.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Turkish.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Ukrainian.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\TradChinese.nlf"

; What Blobmere is, the first line of the licence page.
LangString SUMMARY ${LANG_ENGLISH} "Blobmere is a screen saver of soft spheres that melt into one another."
LangString SUMMARY ${LANG_ARABIC} "Blobmere شاشة توقف تعرض كرات ناعمة يذوب بعضها في بعض."
LangString SUMMARY ${LANG_CZECH} "Blobmere je spořič obrazovky s měkkými koulemi, které se slévají."
LangString SUMMARY ${LANG_GERMAN} "Blobmere ist ein Bildschirmschoner mit weichen, verschmelzenden Kugeln."
LangString SUMMARY ${LANG_SPANISH} "Blobmere es un protector de pantalla de esferas suaves que se funden entre sí."
LangString SUMMARY ${LANG_FRENCH} "Blobmere est un écran de veille où des sphères douces se fondent l'une dans l'autre."
LangString SUMMARY ${LANG_HEBREW} "Blobmere הוא שומר מסך של כדורים רכים שנמסים זה לתוך זה."
LangString SUMMARY ${LANG_ITALIAN} "Blobmere è un salvaschermo di sfere morbide che si fondono l'una nell'altra."
LangString SUMMARY ${LANG_JAPANESE} "Blobmere は、柔らかな球体が溶け合うスクリーン セーバーです。"
LangString SUMMARY ${LANG_KOREAN} "Blobmere는 부드러운 구체들이 서로 녹아드는 화면 보호기입니다."
LangString SUMMARY ${LANG_DUTCH} "Blobmere is een schermbeveiliging met zachte bollen die in elkaar overvloeien."
LangString SUMMARY ${LANG_POLISH} "Blobmere to wygaszacz ekranu z miękkimi kulami, które stapiają się ze sobą."
LangString SUMMARY ${LANG_PORTUGUESEBR} "Blobmere é uma proteção de tela com esferas suaves que se fundem umas nas outras."
LangString SUMMARY ${LANG_RUSSIAN} "Blobmere — заставка с мягкими шарами, которые сливаются друг с другом."
LangString SUMMARY ${LANG_TURKISH} "Blobmere, yumuşak kürelerin birbirinin içinde eridiği bir ekran koruyucudur."
LangString SUMMARY ${LANG_UKRAINIAN} "Blobmere — заставка з м’якими кулями, що зливаються одна з одною."
LangString SUMMARY ${LANG_SIMPCHINESE} "Blobmere 是一款柔软球体相互交融的屏幕保护程序。"
LangString SUMMARY ${LANG_TRADCHINESE} "Blobmere 是一款柔軟球體相互交融的螢幕保護程式。"

; No directory page: the folder holds only the uninstaller and the licences.
LicenseData "${LICENCES}/LICENSE.txt"
Page license "" showLicence
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    ; An installed Blobmere, of this version or another: this one replaces it
    ; where it is, so that one entry and one folder remain.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${EndIf}
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

; The summary goes first in the text above the licence, before NSIS's own
; words. The text gets the height it needs at its width (NSIS's alone needs
; more than its room in some languages), which the licence box gives up.
Function showLicence
    FindWindow $0 "#32770" "" $HWNDPARENT
    GetDlgItem $1 $0 1006   ; the text
    GetDlgItem $2 $0 1000   ; the licence box
    System::Call "user32::GetWindowTextW(p r1, w .r3, i ${NSIS_MAX_STRLEN})"
    StrCpy $3 "$(SUMMARY)$\r$\n$3"
    SendMessage $1 ${WM_SETTEXT} 0 "STR:$3"

    ; The text's rectangle in the page's coordinates, mirrored pages too.
    System::Call "*(i, i, i, i) p .r4"
    System::Call "user32::GetWindowRect(p r1, p r4)"
    System::Call "user32::MapWindowPoints(p 0, p r0, p r4, i 2)"
    System::Call "*$4(i .r5, i .r6, i .r7, i .r8)"
    IntOp $5 $7 - $5   ; width
    IntOp $6 $8 - $6   ; height
    ; Its lines wrapped as the control wraps them, in the control's font:
    ; DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK.
    System::Call "*$4(i 0, i 0, i r5, i 0)"
    System::Call "user32::GetDC(p r1) p .r7"
    SendMessage $1 ${WM_GETFONT} 0 0 $8
    System::Call "gdi32::SelectObject(p r7, p r8) p .r8"
    System::Call "user32::DrawTextW(p r7, w r3, i -1, p r4, i 0xC50)"
    System::Call "gdi32::SelectObject(p r7, p r8)"
    System::Call "user32::ReleaseDC(p r1, p r7)"
    System::Call "*$4(i, i, i, i .r9)"
    IntOp $9 $9 - $6   ; what it lacks
    ${If} $9 > 0
        IntOp $6 $6 + $9
        ; SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
        System::Call "user32::SetWindowPos(p r1, p 0, i 0, i 0, i r5, i r6, i 0x16)"
        System::Call "user32::GetWindowRect(p r2, p r4)"
        System::Call "user32::MapWindowPoints(p 0, p r0, p r4, i 2)"
        System::Call "*$4(i .r5, i .r6, i .r7, i .r8)"
        IntOp $7 $7 - $5
        IntOp $8 $8 - $6
        IntOp $6 $6 + $9
        IntOp $8 $8 - $9
        ; SWP_NOZORDER | SWP_NOACTIVATE
        System::Call "user32::SetWindowPos(p r2, p 0, i r5, i r6, i r7, i r8, i 0x14)"
    ${EndIf}
    System::Free $4
FunctionEnd

; Ends every running Blobmere.scr: Windows lets no one replace or remove the
; file of a running program, and the Screen Saver Settings keep a preview of
; the selected saver running.
!macro EndRunningSavers
    nsExec::ExecToStack '"$WINDIR\System32\taskkill.exe" /F /IM Blobmere.scr'
    Pop $0
    Pop $1
    ${If} $0 == 0
        DetailPrint "Ended the running Blobmere screen saver"
    ${EndIf}
!macroend

Section "Blobmere"
    ; The real System32, not the 32-bit one a redirected process would see.
    ${DisableX64FSRedirection}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $0 != ""
        DetailPrint "Replacing Blobmere $0 with Blobmere ${VERSION}"
    ${EndIf}

    !insertmacro EndRunningSavers
    ${If} ${FileExists} "${SAVER}"
        ClearErrors
        Delete "${SAVER}"
        ${If} ${Errors}
            ; Still in use: a running program's file can be renamed, and the
            ; renamed copy goes at the next start.
            Delete "${SAVER}.old"
            Rename "${SAVER}" "${SAVER}.old"
            Delete /REBOOTOK "${SAVER}.old"
            DetailPrint "Blobmere.scr is in use: the old copy goes at the next start"
        ${EndIf}
    ${EndIf}
    SetOutPath "$WINDIR\System32"
    File "/oname=Blobmere.scr" "${SCR}"

    SetOutPath "$INSTDIR"
    File "${LICENCES}/*.txt"
    SetOutPath "$INSTDIR\Qt"
    File "${LICENCES}/Qt/*.txt"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Blobmere"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Blobmere developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SAVER},0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; Kilobytes, as "Apps & features" reads them: the saver, the uninstaller
    ; and the licences.
    ${GetSize} "$WINDIR\System32" "/M=Blobmere.scr /S=0K /G=0" $0 $1 $2
    ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; As right-clicking a .scr and choosing Install does: the Screen Saver
    ; Settings, Blobmere selected. The user's setting names it first, so
    ; that the settings open on it whatever Windows' InstallScreenSaver does
    ; with a saver in the system folder. A silent install, an
    ; administrator's deployment, leaves the user's choice alone.
    ${IfNot} ${Silent}
        WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SAVER}"
        Exec '"$WINDIR\System32\rundll32.exe" desk.cpl,InstallScreenSaver ${SAVER}'
    ${EndIf}
SectionEnd

Section "Uninstall"
    ${DisableX64FSRedirection}
    ; The user's screen saver setting, when it names this saver by its long
    ; or its short (8.3) name: Windows would go on starting a file that is
    ; gone. The short name exists only while the file does.
    GetFullPathName /SHORT $2 "${SAVER}"
    ${GetFileName} $2 $2
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${GetFileName} $0 $1
    ${If} $0 != ""
        ${If} $1 == "Blobmere.scr"
        ${OrIf} $1 == $2
            DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
            DetailPrint "Blobmere is no longer the screen saver"
        ${EndIf}
    ${EndIf}

    !insertmacro EndRunningSavers
    Delete /REBOOTOK "${SAVER}"
    Delete /REBOOTOK "${SAVER}.old"
    ${If} ${RebootFlag}
        DetailPrint "Blobmere.scr is in use: it goes at the next start"
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\Qt\*.txt"
    RMDir "$INSTDIR\Qt"
    Delete "$INSTDIR\*.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
