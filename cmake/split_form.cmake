# Takes widgets out of a Designer file, so that a window builds them when it needs them while
# the Designer file stays whole. Writes FORM without them to START, and them alone to LATER, a
# form of the class CLASS whose bare top widget stands for their parent:
#   -DFRAME=name            the children of the frame of that name, or
#   -DWIDGETS=a,b -DPARENT=p   the widgets of those names, children of p.
# Designer writes a widget's children one step deeper than the widget, and its closing tag at
# the widget's own depth.
#   cmake -DFORM=f.ui -DSTART=a.ui -DLATER=b.ui -DCLASS=FormLater -DFRAME=Frame2 -P split_form.cmake

# The place of the widget NAME in `form`: where its opening tag's line starts, where its
# closing tag ends, and its depth.
function(find_widget form name begin_var end_var indent_var)
  string(REGEX MATCH "\n( *)<widget class=\"[^\"]+\" name=\"${name}\">" opening "${form}")
  if(NOT opening)
    message(FATAL_ERROR "${FORM}: no widget named ${name}")
  endif()
  set(indent "${CMAKE_MATCH_1}")
  string(FIND "${form}" "${opening}" begin)
  string(SUBSTRING "${form}" ${begin} -1 rest)
  set(closing "\n${indent}</widget>")
  string(FIND "${rest}" "${closing}" length)
  string(LENGTH "${closing}" closing_length)
  math(EXPR end "${begin} + ${length} + ${closing_length}")
  set(${begin_var} ${begin} PARENT_SCOPE)
  set(${end_var} ${end} PARENT_SCOPE)
  set(${indent_var} "${indent}" PARENT_SCOPE)
endfunction()

# Cuts [begin, end) out of `form_var`, appending it to `taken_var`.
function(take form_var taken_var begin end)
  string(SUBSTRING "${${form_var}}" 0 ${begin} before)
  string(SUBSTRING "${${form_var}}" ${end} -1 after)
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${${form_var}}" ${begin} ${length} part)
  set(${form_var} "${before}${after}" PARENT_SCOPE)
  set(${taken_var} "${${taken_var}}${part}" PARENT_SCOPE)
endfunction()

file(READ "${FORM}" form)
set(taken "")
if(FRAME)
  set(top ${FRAME})
  find_widget("${form}" ${FRAME} begin end indent)
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${form}" ${begin} ${length} frame)
  string(FIND "${frame}" "\n${indent} <widget " children)
  if(children EQUAL -1)
    message(FATAL_ERROR "${FORM}: ${FRAME} holds no widgets")
  endif()
  math(EXPR children_begin "${begin} + ${children}")
  string(LENGTH "\n${indent}</widget>" closing_length)
  math(EXPR children_end "${end} - ${closing_length}")
  take(form taken ${children_begin} ${children_end})
else()
  set(top ${PARENT})
  string(REPLACE "," ";" widgets "${WIDGETS}")
  foreach(widget IN LISTS widgets)
    find_widget("${form}" ${widget} begin end indent)
    take(form taken ${begin} ${end})
  endforeach()
endif()
file(WRITE "${START}" "${form}")

# The custom widgets they may use are declared again in the second file.
string(REGEX MATCH "\n <customwidgets>.*</customwidgets>" custom "${form}")
file(WRITE "${LATER}"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>${CLASS}</class>\n"
  " <widget class=\"QWidget\" name=\"${top}\">${taken}\n </widget>${custom}\n"
  " <resources/>\n <connections/>\n</ui>\n")
