#pragma once
// The Basic module LibreOffice runs for Velmo: it works through a job file in one office session.
//
// Job file (UTF-8, one instruction a line, fields separated by TAB, "-" for an empty field; document
// places are percent-encoded file URLs, so every line is plain ASCII):
//   export  FILTER  OPTIONS  PUBLISH        the export filter for what follows (PUBLISH "1": slide pages)
//   doc     N  SOURCE  TARGET  LOADFILTER  LOADOPTIONS     convert one document
//   part    N  SOURCE  LOADFILTER  LOADOPTIONS             append one document to the merged one
//   merged  TARGET                                         store the merged document
// The progress file gets "start N" before and "end N" after each document ("fail N" when it went wrong;
// N is "merged" for the store), so the caller can tell which document a stuck session was working on.
// Every failure is caught: without that, a document that cannot be opened stops the session on an
// error box that nobody can see.

namespace velmo {

inline constexpr const char* kLibreOfficeMacro = R"BASIC(REM Velmo: converts or joins the documents of a job file in this one office session.
Option Explicit

Private sExportFilter As String
Private sExportOptions As String
Private bPublish As Boolean
Private oMerged As Object
Private nParts As Long

Sub Run(sJob As String, sProgress As String)
    Dim oAccess As Object, oStream As Object, oText As Object
    Dim sLine As String, aField As Variant
    oAccess = createUnoService("com.sun.star.ucb.SimpleFileAccess")
    oStream = oAccess.openFileRead(ConvertToURL(sJob))
    oText = createUnoService("com.sun.star.io.TextInputStream")
    oText.setInputStream(oStream)
    oText.setEncoding("UTF-8")
    Do While Not oText.isEOF()
        sLine = oText.readLine()
        Do While Len(sLine) > 0 And (Right(sLine, 1) = Chr(10) Or Right(sLine, 1) = Chr(13))
            sLine = Left(sLine, Len(sLine) - 1)
        Loop
        aField = Split(sLine, Chr(9))
        If UBound(aField) >= 1 Then
            Select Case aField(0)
            Case "export"
                sExportFilter = Field(aField, 1)
                sExportOptions = Field(aField, 2)
                bPublish = (Field(aField, 3) = "1")
            Case "doc"
                Note(sProgress, "start " & aField(1))
                If Not ConvertOne(Field(aField, 2), Field(aField, 3), Field(aField, 4), Field(aField, 5)) Then Note(sProgress, "fail " & aField(1))
                Note(sProgress, "end " & aField(1))
            Case "part"
                Note(sProgress, "start " & aField(1))
                If Not AppendPart(Field(aField, 2), Field(aField, 3), Field(aField, 4)) Then Note(sProgress, "fail " & aField(1))
                Note(sProgress, "end " & aField(1))
            Case "merged"
                Note(sProgress, "start merged")
                If Not StoreMerged(Field(aField, 1)) Then Note(sProgress, "fail merged")
                Note(sProgress, "end merged")
            End Select
        End If
    Loop
    oText.closeInput()
    Note(sProgress, "done")
    StarDesktop.terminate()
End Sub

Function Field(aField As Variant, n As Integer) As String
    Field = ""
    If UBound(aField) >= n Then
        If aField(n) <> "-" Then Field = aField(n)
    End If
End Function

Sub Note(sProgress As String, s As String)
    Dim f As Integer
    f = FreeFile()
    Open sProgress For Append As #f
    Print #f, s
    Close #f
End Sub

Function Prop(sName As String, vValue As Variant) As com.sun.star.beans.PropertyValue
    Dim p As New com.sun.star.beans.PropertyValue
    p.Name = sName
    p.Value = vValue
    Prop = p
End Function

REM Documents open hidden and read-only (no lock file beside the user's document), with their macros
REM and outside links left alone.
Function LoadProperties(sFilter As String, sOptions As String) As Variant
    Dim a(3) As New com.sun.star.beans.PropertyValue
    a(0) = Prop("Hidden", True)
    a(1) = Prop("ReadOnly", True)
    a(2) = Prop("MacroExecutionMode", 0)
    a(3) = Prop("UpdateDocMode", 0)
    If sFilter <> "" Then
        ReDim Preserve a(5) As New com.sun.star.beans.PropertyValue
        a(4) = Prop("FilterName", sFilter)
        a(5) = Prop("FilterOptions", sOptions)
    End If
    LoadProperties = a
End Function

Function ExportProperties() As Variant
    Dim a(1) As New com.sun.star.beans.PropertyValue
    a(0) = Prop("FilterName", sExportFilter)
    a(1) = Prop("Overwrite", True)
    If sExportOptions <> "" Then
        ReDim Preserve a(2) As New com.sun.star.beans.PropertyValue
        a(2) = Prop("FilterOptions", sExportOptions)
    End If
    If bPublish Then
        Dim aData(0) As New com.sun.star.beans.PropertyValue
        aData(0) = Prop("PublishMode", 0)
        ReDim Preserve a(UBound(a) + 1) As New com.sun.star.beans.PropertyValue
        a(UBound(a)) = Prop("FilterData", aData())
    End If
    ExportProperties = a
End Function

Sub CloseQuietly(oDoc As Object)
    On Error Resume Next
    If Not IsNull(oDoc) Then oDoc.close(True)
End Sub

Function ConvertOne(sSource As String, sTarget As String, sFilter As String, sOptions As String) As Boolean
    Dim oDoc As Object
    ConvertOne = False
    On Error GoTo Failed
    oDoc = StarDesktop.loadComponentFromURL(sSource, "_blank", 0, LoadProperties(sFilter, sOptions))
    If IsNull(oDoc) Then Exit Function
    oDoc.storeToURL(sTarget, ExportProperties())
    oDoc.close(True)
    ConvertOne = True
    Exit Function
Failed:
    CloseQuietly(oDoc)
End Function

Function AppendPart(sSource As String, sFilter As String, sOptions As String) As Boolean
    Dim oText As Object, oCursor As Object
    AppendPart = False
    On Error GoTo Failed
    If IsNull(oMerged) Then
        Dim aNew(0) As New com.sun.star.beans.PropertyValue
        aNew(0) = Prop("Hidden", True)
        oMerged = StarDesktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, aNew())
    End If
    oText = oMerged.getText()
    oCursor = oText.createTextCursor()
    oCursor.gotoEnd(False)
    If nParts > 0 Then
        oText.insertControlCharacter(oCursor, com.sun.star.text.ControlCharacter.PARAGRAPH_BREAK, False)
        oCursor.gotoEnd(False)
    End If
    REM Inserting a document that cannot be read inserts nothing and says nothing: open it first.
    Dim oPart As Object
    oPart = StarDesktop.loadComponentFromURL(sSource, "_blank", 0, LoadProperties(sFilter, sOptions))
    If IsNull(oPart) Then Exit Function
    oPart.close(True)
    oCursor.insertDocumentFromURL(sSource, LoadProperties(sFilter, sOptions))
    nParts = nParts + 1
    AppendPart = True
    Exit Function
Failed:
End Function

Function StoreMerged(sTarget As String) As Boolean
    StoreMerged = False
    On Error GoTo Failed
    If IsNull(oMerged) Or nParts = 0 Then Exit Function
    oMerged.storeToURL(sTarget, ExportProperties())
    CloseQuietly(oMerged)
    StoreMerged = True
    Exit Function
Failed:
    CloseQuietly(oMerged)
End Function
)BASIC";

}  // namespace velmo
