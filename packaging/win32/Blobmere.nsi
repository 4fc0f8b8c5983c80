; The Windows installer of Blobmere, made with makensis on Linux by the
; Windows build (packaging/windows/CMakeLists.txt passes VERSION, SCR and
; OUTFILE). It puts Blobmere.scr into the 64-bit system folder, where the
; Screen Saver Settings list it, writes an uninstaller and the "Apps &
; features" entry, and, when not silent, opens the Screen Saver Settings
; with Blobmere selected. /S installs and uninstalls silently.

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

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Blobmere needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Blobmere"
    ; The real System32, not the 32-bit one a redirected process would see.
    ${DisableX64FSRedirection}
    SetOutPath "$WINDIR\System32"
    File "/oname=Blobmere.scr" "${SCR}"

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Blobmere"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Blobmere developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$WINDIR\System32\Blobmere.scr,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; Kilobytes, as "Apps & features" reads them: the saver and the uninstaller.
    ${GetSize} "$WINDIR\System32" "/M=Blobmere.scr /S=0K /G=0" $0 $1 $2
    ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; As right-clicking a .scr and choosing Install does: the Screen Saver
    ; Settings, Blobmere selected.
    ${IfNot} ${Silent}
        Exec '"$WINDIR\System32\rundll32.exe" desk.cpl,InstallScreenSaver $WINDIR\System32\Blobmere.scr'
    ${EndIf}
SectionEnd

Section "Uninstall"
    ${DisableX64FSRedirection}
    Delete "$WINDIR\System32\Blobmere.scr"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
