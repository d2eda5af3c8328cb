<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>BoardKeys</name>
    <message>
        <source>eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>pen</source>
        <translation>笔</translation>
    </message>
    <message>
        <source>line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>filled rectangle</source>
        <translation>填充矩形</translation>
    </message>
    <message>
        <source>ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>filled ellipse</source>
        <translation>填充椭圆</translation>
    </message>
    <message>
        <source>arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>double arrow</source>
        <translation>双向箭头</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>thinnest line</source>
        <translation>最细的线</translation>
    </message>
    <message>
        <source>second thickness</source>
        <translation>第二种粗细</translation>
    </message>
    <message>
        <source>third thickness</source>
        <translation>第三种粗细</translation>
    </message>
    <message>
        <source>thickest line</source>
        <translation>最粗的线</translation>
    </message>
    <message>
        <source>red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>a white page; again, the frozen screen</source>
        <translation>空白白板；再按一次，回到冻结的屏幕</translation>
    </message>
    <message>
        <source>a black page; again, the frozen screen</source>
        <translation>黑板；再按一次，回到冻结的屏幕</translation>
    </message>
    <message>
        <source>zoom in around the pointer</source>
        <translation>以指针为中心放大</translation>
    </message>
    <message>
        <source>zoom out around the pointer</source>
        <translation>以指针为中心缩小</translation>
    </message>
    <message>
        <source>back to 1x</source>
        <translation>恢复到 1 倍</translation>
    </message>
    <message>
        <source>save the picture, as &quot;存&quot;</source>
        <translation>保存图片，同“存”</translation>
    </message>
    <message>
        <source>undo the last stroke</source>
        <translation>撤销上一笔</translation>
    </message>
    <message>
        <source>redo it</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>wheel</source>
        <translation>滚轮</translation>
    </message>
    <message>
        <source>zoom in or out around the pointer</source>
        <translation>以指针为中心放大或缩小</translation>
    </message>
    <message>
        <source>middle button</source>
        <translation>中键</translation>
    </message>
    <message>
        <source>drag the zoomed picture (also Space held with the left button)</source>
        <translation>拖动放大的画面（也可按住空格用左键拖动）</translation>
    </message>
    <message>
        <source>highlighter</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>laser pointer (leaves nothing)</source>
        <translation>激光笔（不留痕迹）</translation>
    </message>
    <message>
        <source>numbered marks 1, 2, 3 …</source>
        <translation>编号标记 1、2、3 …</translation>
    </message>
    <message>
        <source>spotlight on the pointer, on and off (wheel, + and - size it)</source>
        <translation>指针处的聚光灯，开或关（滚轮、+ 和 - 调大小）</translation>
    </message>
    <message>
        <source>Shift held</source>
        <translation>按住 Shift</translation>
    </message>
    <message>
        <source>lines and arrows in 15° steps, squares and circles</source>
        <translation>直线和箭头按 15° 取向，矩形成正方形，椭圆成圆</translation>
    </message>
    <message>
        <source>the next page; past the last one, a new blank page</source>
        <translation>下一页；最后一页之后，新的空白页</translation>
    </message>
    <message>
        <source>the page before</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>save every page as one PDF</source>
        <translation>把所有页存为一个 PDF</translation>
    </message>
    <message>
        <source>select strokes, then move, resize or change them</source>
        <translation>选择笔画，然后移动、缩放或修改它们</translation>
    </message>
    <message>
        <source>stroke eraser (erases whole strokes)</source>
        <translation>笔画橡皮擦（整笔擦除）</translation>
    </message>
    <message>
        <source>clear the page (one undo step); with strokes selected, delete them</source>
        <translation>清空本页（一步撤销）；选中笔画时，删除它们</translation>
    </message>
    <message>
        <source>delete the strokes selected</source>
        <translation>删除选中的笔画</translation>
    </message>
    <message>
        <source>duplicate the strokes selected</source>
        <translation>复制一份选中的笔画</translation>
    </message>
    <message>
        <source>cut the strokes selected</source>
        <translation>剪切选中的笔画</translation>
    </message>
    <message>
        <source>paste strokes where they were</source>
        <translation>在原来的位置粘贴笔画</translation>
    </message>
    <message>
        <source>select every stroke of the page</source>
        <translation>选中本页的所有笔画</translation>
    </message>
    <message>
        <source>move the strokes selected left 1 pixel (with Shift 10)</source>
        <translation>把选中的笔画左移 1 像素（按住 Shift 为 10）</translation>
    </message>
    <message>
        <source>move the strokes selected right 1 pixel (with Shift 10)</source>
        <translation>把选中的笔画右移 1 像素（按住 Shift 为 10）</translation>
    </message>
    <message>
        <source>move the strokes selected up 1 pixel (with Shift 10)</source>
        <translation>把选中的笔画上移 1 像素（按住 Shift 为 10）</translation>
    </message>
    <message>
        <source>move the strokes selected down 1 pixel (with Shift 10)</source>
        <translation>把选中的笔画下移 1 像素（按住 Shift 为 10）</translation>
    </message>
    <message>
        <source>copy the picture to the clipboard; with strokes selected, them</source>
        <translation>把图片复制到剪贴板；选中笔画时，复制这些笔画</translation>
    </message>
    <message>
        <source>end whiteboard mode (press twice when the drawing is not saved); a selection, then the spotlight first</source>
        <translation>结束白板模式（绘图未保存时按两次）；先取消选择，再关闭聚光灯</translation>
    </message>
    <message>
        <source>a blank page after the one shown</source>
        <translation>在当前页之后插入一张空白页</translation>
    </message>
    <message>
        <source>remove the page shown (one undo step)</source>
        <translation>删除当前页（一步撤销）</translation>
    </message>
    <message>
        <source>move the page shown one place earlier</source>
        <translation>把当前页向前移一位</translation>
    </message>
    <message>
        <source>move the page shown one place later</source>
        <translation>把当前页向后移一位</translation>
    </message>
    <message>
        <source>the first page</source>
        <translation>第一页</translation>
    </message>
    <message>
        <source>the last page</source>
        <translation>最后一页</translation>
    </message>
    <message>
        <source>save the lesson (every page and its strokes) as a file</source>
        <translation>把课件（每一页及其笔画）存为一个文件</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: tavrel-whiteboard [OPTION]
Tavrel白板: a screen-annotation whiteboard. &quot;开始&quot; freezes the primary screen and lets
you draw over it with the mouse; &quot;存&quot; saves the picture as the next free numbered BMP
file, 0001.bmp to 1000.bmp.

Pictures go into the folder img beside the program when that folder can be made and
written, otherwise into the user&apos;s pictures folder, under Tavrel白板.

One copy runs at a time: a second start hands over to the running one and exits.

Options:
  --toggle         start whiteboard mode in the running copy, or end it (starting a copy
                   when none runs); when the drawing is not saved, the first --toggle
                   shows a note and a second within 3 seconds ends it
  --quit           close the running copy
  --shortcut KEY   the global shortcut that does what --toggle does (default Ctrl+Alt+B;
                   a letter or digit with Ctrl, Alt or Meta, or F1-F24); none: no shortcut.
                   It works on X11. On Wayland no program may grab keys: bind
                   &quot;tavrel-whiteboard --toggle&quot; to a key in the desktop&apos;s keyboard
                   settings (custom shortcuts) instead
  --screen WHICH   the monitor &quot;开始&quot; freezes: primary (the default), pointer (the one
                   under the pointer) or a monitor&apos;s number, 1, 2, …
  --format FORMAT  bmp (the default) or png: the format of the numbered pictures
  --folder DIR     where pictures go (made when missing)
These are kept between runs when chosen in the toolbar&apos;s menu (a right click on its
bare surface), in ~/.config/tavrel/tavrel-whiteboard.conf; given here, they hold for
this run only.
  -h, --help       show this help and exit
  -v, --version    show the version and exit
Qt&apos;s own options (-platform NAME, -display DISPLAY, …) are taken as well.

Keys in whiteboard mode (while the text box is closed):
</source>
        <translation>用法：tavrel-whiteboard [选项]
Tavrel白板：屏幕批注白板。“开始”冻结主屏幕的画面，让你用鼠标在上面画；
“存”把图片保存为下一个空闲编号的 BMP 文件，0001.bmp 到 1000.bmp。

图片存入程序旁边的 img 文件夹（能创建并写入时），否则存入用户图片文件夹下的
Tavrel白板 文件夹。

同一时间只运行一个实例：再次启动会把命令交给正在运行的实例，然后退出。

选项：
  --toggle         在正在运行的实例中开始白板模式，或结束它（没有运行的实例时先启动一个）；
                   绘图未保存时，第一次 --toggle 显示提示，3 秒内的第二次才结束
  --quit           关闭正在运行的实例
  --shortcut KEY   与 --toggle 作用相同的全局快捷键（默认 Ctrl+Alt+B；字母或数字须带
                   Ctrl、Alt 或 Meta，或 F1-F24）；none：不用快捷键。
                   它在 X11 上有效。Wayland 不允许程序抢占按键：请在桌面的键盘设置
                   （自定义快捷键）中把 &quot;tavrel-whiteboard --toggle&quot; 绑定到一个键
  --screen WHICH   “开始”冻结哪个显示器：primary（主屏幕，默认）、pointer（指针所在的
                   显示器）或显示器的编号 1、2……
  --format FORMAT  bmp（默认）或 png：编号图片的格式
  --folder DIR     图片存放的文件夹（不存在时创建）
在工具栏的菜单（右键单击工具栏的空白处）中选择的这些选项会保存在
~/.config/tavrel/tavrel-whiteboard.conf 中，下次运行仍然有效；在这里给出的只对本次运行有效。
  -h, --help       显示本帮助并退出
  -v, --version    显示版本并退出
也接受 Qt 自己的选项（-platform NAME、-display DISPLAY……）。

白板模式中的按键（文本框关闭时）：
</translation>
    </message>
    <message>
        <source>Try &quot;%1 --help&quot;.</source>
        <translation>请尝试 &quot;%1 --help&quot;。</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>未知参数 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>cannot use &quot;%1&quot; as the shortcut: %2</source>
        <translation>不能把 &quot;%1&quot; 用作快捷键：%2</translation>
    </message>
    <message>
        <source>an empty folder name</source>
        <translation>文件夹名为空</translation>
    </message>
    <message>
        <source>  --live           draw over the running screen in the running copy (starting a copy
                   when none runs); again: the pointer and keys pass through to the
                   windows below, the ink stays; again: drawing. Its global shortcut is
                   Ctrl+Alt+H (chosen in the menu). It needs a compositing manager on
                   X11; Esc, &quot;退出&quot; or --toggle ends it (unsaved ink: press twice)
</source>
        <translation>  --live           在正在运行的实例中直接在运行中的屏幕上画（没有运行的实例时先启动一个）；
                   再一次：鼠标和按键穿透到下面的窗口，笔迹保留；再一次：继续画。
                   它的全局快捷键是 Ctrl+Alt+H（可在菜单中更改）。在 X11 上需要合成管理器；
                   Esc、“退出”或 --toggle 结束它（笔迹未保存时：按两次）
</translation>
    </message>
    <message>
        <source>--toggle, --live and --quit exclude each other</source>
        <translation>--toggle、--live 和 --quit 不能同时使用</translation>
    </message>
    <message>
        <source>no such file: &quot;%1&quot;</source>
        <translation>没有这个文件：“%1”</translation>
    </message>
    <message>
        <source>--export takes FORMAT IN OUT and nothing else</source>
        <translation>--export 只接受 FORMAT IN OUT，别的都不要</translation>
    </message>
    <message>
        <source>--export: no format &quot;%1&quot; (pdf, png, svg, xopp)</source>
        <translation>--export：没有格式“%1”（pdf、png、svg、xopp）</translation>
    </message>
    <message>
        <source>  FILE…, --open FILE
                   open lessons (.tavrel), PDF files and pictures (PNG, JPEG, BMP) in
                   whiteboard mode, their pages in the order given, in the running copy
                   when one runs: after its pages when it is in whiteboard mode. In
                   whiteboard mode Ctrl+Shift+L saves the lesson, every page and its
                   strokes, as the next 0001.tavrel beside the pictures, or back into
                   the lesson opened
  --export FORMAT IN OUT
                   write the lesson IN as pdf, png, svg or xopp (a Xournal++ notebook)
                   into OUT, without a window or a display; png and svg write a file a
                   page, OUT-1.png, OUT-2.png …; never over a file
</source>
        <translation>  FILE…, --open FILE
                   在白板模式中打开课件（.tavrel）、PDF 文件和图片（PNG、JPEG、BMP），
                   各文件的页面按给出的顺序排列；有正在运行的实例时在它那里打开：它在
                   白板模式中时放在它的页面之后。在白板模式中 Ctrl+Shift+L 把课件（每一
                   页及其笔画）存为图片旁边的下一个 0001.tavrel，或写回打开的课件
  --export FORMAT IN OUT
                   把课件 IN 写成 pdf、png、svg 或 xopp（Xournal++ 笔记本）存到 OUT，
                   不需要窗口，也不需要显示器；png 和 svg 每页一个文件：OUT-1.png、
                   OUT-2.png……；从不覆盖文件
</translation>
    </message>
    <message>
        <source>A tablet&apos;s pen and a finger draw smoothed ink with soft edges, and a stroke held still
for half a second before the lift becomes the line, arrow, rectangle, ellipse or
triangle it is close to; the mouse draws the plain pen&apos;s pixels. Both are chosen for
each in the menu&apos;s submenu Ink.

</source>
        <translation>数位板的笔和手指画出边缘柔和的平滑笔迹；抬起前停住半秒，笔画就变成与它相近的直线、箭头、
矩形、椭圆或三角形；鼠标画出普通画笔的像素。两者都可以在菜单的“笔迹”子菜单中为每种设备选择。

</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 页 / 共 %2 页</translation>
    </message>
    <message>
        <source>Writing the PDF…</source>
        <translation>正在写入 PDF…</translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制一份</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>.</source>
        <comment>the full stop that ends an error message</comment>
        <translation>。</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>Exports</name>
    <message>
        <source>Not exported: &quot;%1&quot; exists</source>
        <translation>未导出：“%1”已存在</translation>
    </message>
    <message>
        <source>Not exported: out of system resources</source>
        <translation>未导出：系统资源不足</translation>
    </message>
    <message>
        <source>Not exported: the lesson has no pages</source>
        <translation>未导出：课件没有页面</translation>
    </message>
    <message>
        <source>Unknown format &quot;%1&quot;: pdf, png, svg or xopp</source>
        <translation>未知格式“%1”：可用 pdf、png、svg 或 xopp</translation>
    </message>
</context>
<context>
    <name>GlobalShortcut</name>
    <message>
        <source>not a key name (such as Ctrl+Alt+B or F9)</source>
        <translation>不是按键名称（例如 Ctrl+Alt+B 或 F9）</translation>
    </message>
    <message>
        <source>a letter or digit needs Ctrl, Alt or Meta</source>
        <translation>字母或数字须带 Ctrl、Alt 或 Meta</translation>
    </message>
    <message>
        <source>no X11 display to grab it on</source>
        <translation>没有可以抢占它的 X11 显示</translation>
    </message>
    <message>
        <source>the keyboard has no such key</source>
        <translation>键盘上没有这个键</translation>
    </message>
    <message>
        <source>another program holds the key</source>
        <translation>另一个程序占用了这个键</translation>
    </message>
    <message>
        <source>the key must be a letter, a digit or F1-F24</source>
        <translation>按键须为字母、数字或 F1-F24</translation>
    </message>
    <message>
        <source>every program uses it (select all, copy, undo, close …)</source>
        <translation>所有程序都用这个键（全选、复制、撤销、关闭……）</translation>
    </message>
    <message>
        <source>whiteboard mode uses it to %1</source>
        <translation>白板模式用它来%1</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>The drawing cannot be kept against a crash: %1</source>
        <translation>无法为防崩溃保存标注：%1</translation>
    </message>
    <message>
        <source>cannot make the folder &quot;%1&quot;</source>
        <translation>无法创建文件夹“%1”</translation>
    </message>
    <message>
        <source>no free name in &quot;%1&quot;</source>
        <translation>“%1”中没有可用的文件名</translation>
    </message>
</context>
<context>
    <name>JournalRecovery</name>
    <message>
        <source>The lesson &quot;%1&quot; is damaged: %2</source>
        <translation>课件“%1”已损坏：%2</translation>
    </message>
    <message>
        <source>Out of system resources</source>
        <translation>系统资源不足</translation>
    </message>
</context>
<context>
    <name>KeptOptions</name>
    <message>
        <source>&quot;%1&quot; is not primary, pointer or a monitor&apos;s number (1, 2, …)</source>
        <translation>&quot;%1&quot; 不是 primary、pointer 或显示器的编号（1、2……）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not bmp or png</source>
        <translation>&quot;%1&quot; 不是 bmp 或 png</translation>
    </message>
    <message>
        <source>cannot read %1 (%2); using the default options</source>
        <translation>无法读取 %1（%2）；使用默认选项</translation>
    </message>
    <message>
        <source>%1 is damaged (kept as %2); using the default options</source>
        <translation>%1 已损坏（保留为 %2）；使用默认选项</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not true or false</source>
        <translation>%1：&quot;%2&quot; 不是 true 或 false</translation>
    </message>
    <message>
        <source>%1: not a place</source>
        <translation>%1：不是一个位置</translation>
    </message>
    <message>
        <source>%1: %2; the defaults are used for these</source>
        <translation>%1：%2；这些项使用默认值</translation>
    </message>
    <message>
        <source>live mode&apos;s shortcut is %1 already</source>
        <translation>%1 已经是实时画笔的快捷键</translation>
    </message>
    <message>
        <source>the shortcut that starts and ends whiteboard mode is %1 already</source>
        <translation>%1 已经是开始和结束白板模式的快捷键</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>Press again to end; the unsaved drawing will be dropped</source>
        <translation>再按一次退出，未保存的标注将丢弃</translation>
    </message>
    <message>
        <source>Press again to close; the unsaved drawing will be dropped</source>
        <translation>再按一次关闭，未保存的标注将丢弃</translation>
    </message>
</context>
<context>
    <name>LessonCommands</name>
    <message>
        <source>Save lesson</source>
        <translation>保存课件</translation>
    </message>
    <message>
        <source>Save lesson as…</source>
        <translation>另存课件…</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>打开…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
    <message>
        <source>Pages…</source>
        <translation>页面…</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Save lesson as</source>
        <translation>另存课件</translation>
    </message>
    <message>
        <source>Lessons (*.tavrel)</source>
        <translation>课件 (*.tavrel)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Lessons, PDF and pictures (*.tavrel *.pdf *.png *.jpg *.jpeg *.bmp);;All files (*)</source>
        <translation>课件、PDF 和图片 (*.tavrel *.pdf *.png *.jpg *.jpeg *.bmp);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;PNG pictures, one a page (*.png);;SVG, one a page (*.svg);;Xournal++ notebook (*.xopp)</source>
        <translation>PDF (*.pdf);;PNG 图片，每页一个 (*.png);;SVG，每页一个 (*.svg);;Xournal++ 笔记本 (*.xopp)</translation>
    </message>
    <message>
        <source>Files open in whiteboard mode: end live mode first.</source>
        <translation>文件在白板模式中打开：请先结束实时模式。</translation>
    </message>
</context>
<context>
    <name>LessonFile</name>
    <message>
        <source>The lesson &quot;%1&quot; was made by a later version of Tavrel白板 (lesson format %2; this one reads format %3 and older): update the program to open it</source>
        <translation>课件“%1”由更新版本的 Tavrel白板 制作（课件格式 %2；本程序只能读取格式 %3 及更早的格式）：请更新程序后再打开</translation>
    </message>
    <message>
        <source>A page has no base</source>
        <translation>有一页没有底图</translation>
    </message>
    <message>
        <source>Out of system resources</source>
        <translation>系统资源不足</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; does not exist</source>
        <translation>文件“%1”不存在</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder</source>
        <translation>“%1”是一个文件夹</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is empty</source>
        <translation>文件“%1”是空的</translation>
    </message>
    <message>
        <source>Cannot open the lesson &quot;%1&quot;: %2</source>
        <translation>无法打开课件“%1”：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a lesson file</source>
        <translation>“%1”不是课件文件</translation>
    </message>
    <message>
        <source>The lesson &quot;%1&quot; is damaged: %2</source>
        <translation>课件“%1”已损坏：%2</translation>
    </message>
    <message>
        <source>its pixel format is not one</source>
        <translation>其像素格式无效</translation>
    </message>
    <message>
        <source>its tool settings are not ones</source>
        <translation>其工具设置无效</translation>
    </message>
    <message>
        <source>a picture has no size a page can have</source>
        <translation>有一张图片的尺寸不能作为页面</translation>
    </message>
    <message>
        <source>a picture is not a picture of its size</source>
        <translation>有一张图片与其记录的尺寸不符</translation>
    </message>
    <message>
        <source>a page is not one</source>
        <translation>有一页无效</translation>
    </message>
    <message>
        <source>a page&apos;s picture is missing</source>
        <translation>有一页的图片丢失</translation>
    </message>
    <message>
        <source>The picture under page %1 of &quot;%2&quot; was not written: the page is white</source>
        <translation>“%2”第 %1 页的底图未写入：该页为白色</translation>
    </message>
    <message>
        <source>a stroke belongs to no page</source>
        <translation>有一笔不属于任何页面</translation>
    </message>
    <message>
        <source>a stroke is not one</source>
        <translation>有一笔无效</translation>
    </message>
    <message>
        <source>two strokes have one id</source>
        <translation>有两笔使用同一编号</translation>
    </message>
</context>
<context>
    <name>LostDrawing</name>
    <message>
        <source>The program ended last time without saving its drawing. It is saved now in the folder &quot;%1&quot;:</source>
        <translation>程序上次结束时没有保存绘图。现已保存到文件夹“%1”：</translation>
    </message>
    <message>
        <source>Some kept files could not be read and were skipped; the program&apos;s standard error names them.</source>
        <translation>有些保存的文件无法读取，已跳过；程序的标准错误输出列出了它们。</translation>
    </message>
</context>
<context>
    <name>NumberedPictures</name>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>无法创建文件“%1”。%2</translation>
    </message>
    <message>
        <source>A picture of %1 bits per pixel cannot be saved as a %2 file (1, 4, 8, 16, 24 and 32 bits can)</source>
        <translation>每像素 %1 位的图片不能保存为 %2 文件（1、4、8、16、24 和 32 位可以）</translation>
    </message>
    <message>
        <source>Out of system resources</source>
        <translation>系统资源不足</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>写入数据流出错</translation>
    </message>
    <message>
        <source>All 1000 picture numbers are taken in the folder &quot;%1&quot; (%2 to %3); the picture was not saved</source>
        <translation>文件夹“%1”中的 1000 个图片编号（%2 到 %3）都已被占用；图片没有保存</translation>
    </message>
</context>
<context>
    <name>OpenedPages</name>
    <message>
        <source>PDF files cannot be opened: the program&apos;s PDF module is missing (%1)</source>
        <translation>无法打开 PDF 文件：缺少程序的 PDF 模块（%1）</translation>
    </message>
    <message>
        <source>it is protected by a password</source>
        <translation>它受密码保护</translation>
    </message>
    <message>
        <source>it has no pages</source>
        <translation>它没有页面</translation>
    </message>
    <message>
        <source>the program&apos;s PDF module is of another version</source>
        <translation>程序的 PDF 模块版本不符</translation>
    </message>
    <message>
        <source>it is not a PDF file that can be read</source>
        <translation>它不是可读取的 PDF 文件</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: it is not a PNG, JPEG or BMP picture</source>
        <translation>无法打开“%1”：它不是 PNG、JPEG 或 BMP 图片</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: the picture is too large</source>
        <translation>无法打开“%1”：图片太大</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: its first page cannot be rendered</source>
        <translation>无法打开“%1”：无法渲染其第一页</translation>
    </message>
</context>
<context>
    <name>OptionsMenu</name>
    <message>
        <source>The shortcut %1 is not available (%2): use &quot;tavrel-whiteboard --toggle&quot; or another key (--shortcut).</source>
        <translation>快捷键 %1 不可用（%2）：请使用 &quot;tavrel-whiteboard --toggle&quot; 或另一个键（--shortcut）。</translation>
    </message>
    <message>
        <source>not a key</source>
        <translation>不是按键</translation>
    </message>
    <message>
        <source>White page (W)</source>
        <translation>空白白板 (W)</translation>
    </message>
    <message>
        <source>Black page (K)</source>
        <translation>黑板 (K)</translation>
    </message>
    <message>
        <source>Screen to freeze</source>
        <translation>冻结哪个屏幕</translation>
    </message>
    <message>
        <source>Primary screen</source>
        <translation>主屏幕</translation>
    </message>
    <message>
        <source>Screen under the pointer</source>
        <translation>指针所在的屏幕</translation>
    </message>
    <message>
        <source>Screen %1 (%2×%3)</source>
        <translation>屏幕 %1 (%2×%3)</translation>
    </message>
    <message>
        <source>Picture format</source>
        <translation>图片格式</translation>
    </message>
    <message>
        <source>Save to…</source>
        <translation>保存到…</translation>
    </message>
    <message>
        <source>Open the pictures folder</source>
        <translation>打开图片文件夹</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>置顶</translation>
    </message>
    <message>
        <source>Shortcut…</source>
        <translation>快捷键…</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>About Tavrel白板</source>
        <translation>关于 Tavrel白板</translation>
    </message>
    <message>
        <source>Tavrel白板 %1
Freezes the screen, lets you annotate it and saves the picture.</source>
        <translation>Tavrel白板 %1
冻结屏幕，在上面批注并保存图片。</translation>
    </message>
    <message>
        <source>Save pictures to</source>
        <translation>图片保存到</translation>
    </message>
    <message>
        <source>No file manager could open &quot;%1&quot;.</source>
        <translation>没有文件管理器能打开“%1”。</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>No shortcut</source>
        <translation>不用快捷键</translation>
    </message>
    <message>
        <source>The global shortcut that starts or ends whiteboard mode (press the keys; Enter keeps them, Esc cancels):</source>
        <translation>开始或结束白板模式的全局快捷键（按下按键；Enter 确定，Esc 取消）：</translation>
    </message>
    <message>
        <source>%1 cannot be the shortcut: %2.</source>
        <translation>%1 不能作为快捷键：%2。</translation>
    </message>
    <message>
        <source>No key</source>
        <translation>没有按键</translation>
    </message>
    <message>
        <source>The live mode shortcut %1 is not available (%2): use &quot;tavrel-whiteboard --live&quot; or another key.</source>
        <translation>实时画笔的快捷键 %1 不可用（%2）：请使用 “tavrel-whiteboard --live” 或换一个按键。</translation>
    </message>
    <message>
        <source>Draw on the live screen</source>
        <translation>实时画笔</translation>
    </message>
    <message>
        <source>Live mode shortcut…</source>
        <translation>实时画笔快捷键…</translation>
    </message>
    <message>
        <source>Presenter tools</source>
        <translation>演示工具</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>荧光笔</translation>
    </message>
    <message>
        <source>A broad translucent marker: what is under it stays readable</source>
        <translation>宽而半透明的标记笔：下面的内容依然清晰可读</translation>
    </message>
    <message>
        <source>Laser pointer</source>
        <translation>激光笔</translation>
    </message>
    <message>
        <source>A bright dot with a fading trail; it leaves nothing on the page</source>
        <translation>亮点和渐隐的轨迹；不在页面上留下任何东西</translation>
    </message>
    <message>
        <source>Numbered marks</source>
        <translation>编号标记</translation>
    </message>
    <message>
        <source>Each click places the next number; undo takes the last</source>
        <translation>每次单击放置下一个编号；撤销去掉最后一个</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>聚光灯</translation>
    </message>
    <message>
        <source>Dims all but a circle around the pointer; the wheel sizes it, Esc turns it off</source>
        <translation>除指针周围的圆圈外全部调暗；滚轮调大小，Esc 关闭</translation>
    </message>
    <message>
        <source>Clear the page</source>
        <translation>清空本页</translation>
    </message>
    <message>
        <source>Every stroke of the page shown goes, as one undo step</source>
        <translation>清除当前页的所有笔画，作为一步撤销</translation>
    </message>
    <message>
        <source>Big buttons</source>
        <translation>大按钮</translation>
    </message>
    <message>
        <source>Save all pages as PDF</source>
        <translation>全部存为PDF</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Pick strokes up to move, resize, recolour, delete or copy them</source>
        <translation>选中笔画，以便移动、缩放、改色、删除或复制</translation>
    </message>
    <message>
        <source>Erase strokes</source>
        <translation>删除笔画</translation>
    </message>
    <message>
        <source>Every stroke the eraser touches goes whole, as one undo step</source>
        <translation>橡皮擦碰到的每一笔整笔删除，作为一个撤销步骤</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Ink</source>
        <translation>笔迹</translation>
    </message>
    <message>
        <source>Smooth ink (pen and touch)</source>
        <translation>平滑笔迹（笔和触控）</translation>
    </message>
    <message>
        <source>A tablet&apos;s pen and a finger draw smooth curves with soft edges</source>
        <translation>数位板的笔和手指画出边缘柔和的平滑曲线</translation>
    </message>
    <message>
        <source>Recognise shapes (pen and touch)</source>
        <translation>识别形状（笔和触控）</translation>
    </message>
    <message>
        <source>A stroke held still for half a second before the lift becomes the line, arrow, rectangle, ellipse or triangle it is close to</source>
        <translation>抬起前停住半秒，笔画就变成与它相近的直线、箭头、矩形、椭圆或三角形</translation>
    </message>
    <message>
        <source>Smooth ink (mouse)</source>
        <translation>平滑笔迹（鼠标）</translation>
    </message>
    <message>
        <source>The mouse draws smooth curves with soft edges too</source>
        <translation>鼠标也画出边缘柔和的平滑曲线</translation>
    </message>
    <message>
        <source>Recognise shapes (mouse)</source>
        <translation>识别形状（鼠标）</translation>
    </message>
    <message>
        <source>The mouse&apos;s strokes held still become shapes too</source>
        <translation>鼠标的笔画停住时也变成形状</translation>
    </message>
</context>
<context>
    <name>PagesDialog</name>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
</context>
<context>
    <name>PortalScreenCapture</name>
    <message>
        <source>No screenshot portal answers on the session bus, so the screen cannot be read on this desktop. Install xdg-desktop-portal with the back end for the desktop (xdg-desktop-portal-gnome, xdg-desktop-portal-kde, or xdg-desktop-portal-wlr with xdg-desktop-portal-gtk) and log in again</source>
        <translation>会话总线上没有截图门户（portal）应答，因此在这个桌面上无法读取屏幕。请安装 xdg-desktop-portal 及适合这个桌面的后端（xdg-desktop-portal-gnome、xdg-desktop-portal-kde，或 xdg-desktop-portal-wlr 加 xdg-desktop-portal-gtk），然后重新登录</translation>
    </message>
    <message>
        <source>The screenshot portal gave no picture file (&quot;%1&quot;)</source>
        <translation>截图门户没有给出图片文件（&quot;%1&quot;）</translation>
    </message>
    <message>
        <source>The screenshot file &quot;%1&quot; could not be read</source>
        <translation>无法读取截图文件“%1”</translation>
    </message>
    <message>
        <source>The desktop does not let this program take screenshots: the question &quot;Allow Applications to Take Screenshots?&quot; was answered with Deny, and the desktop keeps that answer. To be asked again, run this command in a terminal, then press &quot;开始&quot; and choose Allow:
%1</source>
        <translation>桌面不允许本程序截图：“是否允许应用程序截图？”（Allow Applications to Take Screenshots?）这个问题的回答是“拒绝”（Deny），桌面记住了这个回答。要再次被询问，请在终端中运行下面的命令，然后按“开始”并选择“允许”（Allow）：
%1</translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal took no screenshot. It writes each screenshot into the Pictures folder first (%1): check that this folder exists and can be written, then try again</source>
        <translation>KDE 的截图门户没有截图。它先把每张截图写入图片文件夹（%1）：请检查这个文件夹存在并且可以写入，然后再试一次</translation>
    </message>
    <message>
        <source>GNOME took no screenshot. If it asked &quot;Allow Applications to Take Screenshots?&quot; and no one answered, press &quot;开始&quot; again and choose Allow. If the answer was Deny, run this command in a terminal to be asked again:
%1</source>
        <translation>GNOME 没有截图。如果它问了“是否允许应用程序截图？”（Allow Applications to Take Screenshots?）而没有人回答，请再按“开始”并选择“允许”（Allow）。如果回答是“拒绝”（Deny），请在终端中运行下面的命令以再次被询问：
%1</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal took no screenshot (it refused, or its back end failed). Check that the portal&apos;s back end for this desktop is installed and running, and that screenshots are allowed for this program</source>
        <translation>桌面的截图门户没有截图（它拒绝了，或者它的后端出错）。请检查这个桌面的门户后端已安装并在运行，并且允许本程序截图</translation>
    </message>
    <message>
        <source>The desktop asked again whether this program may take screenshots. Press &quot;开始&quot; again and choose Allow</source>
        <translation>桌面再次询问是否允许本程序截图。请再按“开始”并选择“允许”（Allow）</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal could not be asked (%1)</source>
        <translation>无法向桌面的截图门户发出请求（%1）</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal did not answer within %1 seconds.</source>
        <translation>桌面的截图门户在 %1 秒内没有应答。</translation>
    </message>
    <message>
        <source> Check that its back end for this desktop is running</source>
        <translation>请检查这个桌面的门户后端正在运行</translation>
    </message>
    <message>
        <source> If the desktop asked whether this program may take screenshots, press &quot;开始&quot; again and choose Allow</source>
        <translation>如果桌面询问了是否允许本程序截图，请再按“开始”并选择“允许”（Allow）</translation>
    </message>
    <message>
        <source>The screenshot was cancelled: the desktop&apos;s question whether this program may take screenshots was closed without Allow. Press &quot;开始&quot; again and choose Allow</source>
        <translation>截图被取消：桌面询问是否允许本程序截图的对话框没有选择“允许”（Allow）就关闭了。请再按“开始”并选择“允许”</translation>
    </message>
    <message>
        <source>The screenshot is %1 x %2 pixels, which does not fit the desktop of %3 x %4 pixels</source>
        <translation>截图为 %1 x %2 像素，与 %3 x %4 像素的桌面不符</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>All numbers from %1 to %2 are taken in the folder &quot;%3&quot;</source>
        <translation>文件夹“%3”中从 %1 到 %2 的编号已全部占用</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>磁盘已满</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>No screen to capture</source>
        <translation>没有可截取的屏幕</translation>
    </message>
    <message>
        <source>Out of system resources</source>
        <translation>系统资源不足</translation>
    </message>
</context>
<context>
    <name>WhiteboardMode</name>
    <message>
        <source>No screen to capture</source>
        <translation>没有可截取的屏幕</translation>
    </message>
    <message>
        <source>Live mode needs a compositing manager to show the ink over the running screen, and none runs on this desktop. Start one (for example picom) or use whiteboard mode (&quot;开始&quot;).</source>
        <translation>实时画笔需要合成管理器才能把笔迹显示在运行中的屏幕上，而这个桌面上没有运行合成管理器。请启动一个（例如 picom），或使用白板模式（“开始”）。</translation>
    </message>
    <message>
        <source>Closing once the PDF is written…</source>
        <translation>写完 PDF 后关闭…</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>no running copy to quit</source>
        <translation>没有正在运行的实例可以关闭</translation>
    </message>
</context>
</TS>
