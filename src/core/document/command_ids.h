#pragma once
// Command identifiers: the menu's ids plus the internal ones. Every door to a
// command (menu, toolbar, context menu, script word) uses these.

namespace zrt::cmd {

inline constexpr int New = 1, Open = 2, Save = 3, SaveAs = 4, Close = 5;
inline constexpr int DataImport = 6, DataExport = 7, PrinterSetup = 8, Print = 9;
inline constexpr int Transmit = 10, Exit = 11;
inline constexpr int Undo = 12, Copy = 13, Cut = 14, Paste = 15, Delete = 16;
inline constexpr int HZoomMin = 18, HZoomMax = 19, HZoomOut = 20, HZoomIn = 21;
inline constexpr int VZoomMin = 23, VZoomMax = 24, VZoomOut = 25, VZoomIn = 26;
inline constexpr int XScaleLength = 28, XScaleTime = 29, YScaleAmpl = 31, YScalePercent = 32;
inline constexpr int AddWaveBuffer = 33, AddWaveForm = 34, SubWaveBuffer = 35, SubWaveForm = 36;
inline constexpr int MulWaveBuffer = 37, MulWaveForm = 38, Abs = 39, Clipping = 40, Offset = 41;
// 42 between Offset and Mirror Vertical is no command.
inline constexpr int NoMathCommand = 42;
inline constexpr int MirrorVertical = 43, MirrorHorizontal = 44, Smooth = 45, Resize = 46;
inline constexpr int FreeHand = 47, Line = 48, Select = 49, SelectAll = 50, WaveForms = 51;
inline constexpr int StatusBar = 52, ToolBar = 53, ViewWindow = 54, About = 55;
// Beyond the original menu: the FORMULA dialog, in Options after Wave Forms.
inline constexpr int Formula = 56;
// Beyond the original menu: the Measurements panel and the Spectrum window, at the end of View.
inline constexpr int Measurements = 57, Spectrum = 58;
inline constexpr int CancelDrag = 60, SaveAsText = 70;
inline constexpr int SelectScale = 32771;

}  // namespace zrt::cmd
