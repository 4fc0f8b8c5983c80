; The Windows installer of Blobmere, made with makensis on Linux by the
; Windows build (packaging/win32/CMakeLists.txt passes VERSION, SCR, LICENCES
; and OUTFILE). It puts Blobmere.scr into the 64-bit system folder, where the
; Screen Saver Settings list it, and beside the uninstaller the licences that
; go with it: Blobmere's, the notice of the shader its scene follows, the
; LGPL 3 and GPL 3 of the Qt linked into it, and the notices of the third-
; party code in that Qt (LICENCES/Qt). It writes the "Apps & features" entry
; and, when not silent, shows Blobmere's licence first and opens the Screen
; Saver Settings with Blobmere selected at the end. /S installs and
; uninstalls silently.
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

!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh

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

; No directory page: the folder holds only the uninstaller and the licences.
LicenseData "${LICENCES}/LICENSE.txt"
Page license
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
    ; Settings, Blobmere selected.
    ${IfNot} ${Silent}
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
