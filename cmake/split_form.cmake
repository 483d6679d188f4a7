# Splits a Designer file in two: FORM with the children of the frame FRAME taken out, written to
# START, and those children alone, under a bare top widget of the frame's name and the class
# CLASS, written to LATER. The window builds the first at once and the second when it needs
# them, while the Designer file stays whole. A frame's children are indented one step deeper
# than the frame, which is how Designer writes them.
#   cmake -DFORM=f.ui -DFRAME=Frame2 -DCLASS=FormLater -DSTART=a.ui -DLATER=b.ui -P split_form.cmake
file(READ "${FORM}" form)

string(REGEX MATCH "\n( +)<widget class=\"[^\"]+\" name=\"${FRAME}\">" opening "${form}")
if(NOT opening)
  message(FATAL_ERROR "${FORM}: no widget named ${FRAME}")
endif()
set(indent "${CMAKE_MATCH_1}")
string(FIND "${form}" "${opening}" frame_start)
string(LENGTH "${opening}" opening_length)
math(EXPR body_start "${frame_start} + ${opening_length}")
string(SUBSTRING "${form}" ${body_start} -1 body)
string(FIND "${body}" "\n${indent}</widget>" body_length)
string(SUBSTRING "${body}" 0 ${body_length} body)
string(FIND "${body}" "\n${indent} <widget " children_start)
if(children_start EQUAL -1)
  message(FATAL_ERROR "${FORM}: ${FRAME} holds no widgets")
endif()
string(SUBSTRING "${body}" ${children_start} -1 children)
string(LENGTH "${children}" children_length)

math(EXPR cut_start "${body_start} + ${children_start}")
math(EXPR cut_end "${cut_start} + ${children_length}")
string(SUBSTRING "${form}" 0 ${cut_start} before)
string(SUBSTRING "${form}" ${cut_end} -1 after)
file(WRITE "${START}" "${before}${after}")

# The custom widgets the children may use are declared again in the second file.
string(REGEX MATCH "\n <customwidgets>.*</customwidgets>" custom "${form}")
file(WRITE "${LATER}"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>${CLASS}</class>\n"
  " <widget class=\"QWidget\" name=\"${FRAME}\">${children}\n </widget>${custom}\n"
  " <resources/>\n <connections/>\n</ui>\n")
