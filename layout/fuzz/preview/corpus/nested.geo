[version 4 project]
id=5
paper width=297.00
paper height=210.00

[map 1]
boxes=4

[furniture 1]
type=map
left mm=10.00
top mm=10.00
width mm=277.00
height mm=185.00
border colour=red
border width=0.50
collar type=4
border width=0.2

[furniture 2]
type=legend
parent=0
left mm=5.00
top mm=5.00
width mm=40.00
height mm=60.00
opacity=60
panel colour=yellow
option=all

[furniture 3]
type=scale bar
parent=0
left mm=5.00
top mm=150.00
width mm=60.00
height mm=12.00
scale type=100

[furniture 4]
type=text
left mm=100.00
top mm=196.00
width mm=90.00
height mm=10.00
centred horizontally=yes
border width mm=1
data=Title

