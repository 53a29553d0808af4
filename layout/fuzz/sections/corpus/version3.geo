[Map]
boxes=3
width=1000
height=500
pixels per mm=4

[Map-Box 1]
type=title
left mm=5
top mm=5
width mm=50
height mm=10
background=translucent

[Map-Box 2]
type=button
buttons=1
button 1-name=Go
button 1-command=zoom

[Map-Box 3]
type=north
anchor=bottom right
right mm=2
bottom mm=3
width mm=10
height mm=20
border style=medium line

